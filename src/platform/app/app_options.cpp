/*
 * Holds two process-wide switches in file-local variables; both read false until set and keep the
 * last value given.
 */
#include "platform/app/app_options.h"

namespace platform {

namespace {
bool autoplayOn = false;
bool noRenderOn = false;
}  // namespace

bool AppOptions::autoplay() {
    return autoplayOn;
}
void AppOptions::SetAutoplay(bool on) {
    autoplayOn = on;
}
bool AppOptions::noRender() {
    return noRenderOn;
}
void AppOptions::SetNoRender(bool on) {
    noRenderOn = on;
}

}  // namespace platform
