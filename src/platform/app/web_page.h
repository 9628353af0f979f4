#pragma once

namespace platform {

class Engine;

/// The game in a browser's page: the browser calls for each frame, and the page's scripts may
/// run scenario commands on the running game (window.zarvoCommand, for tests and debugging).
/// Never returns (the page lives on after main); engine must outlive it. Browser builds only.
void RunInPage(Engine& engine);

}  // namespace platform
