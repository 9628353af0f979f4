/*
 * Draws the motorbike with its rider, and a passenger if there is one, for a named animation state
 * and a frame within it. PoseFor turns the state name, index and count into a Pose, which carries
 * the motion, and reports the passenger look through a reference. DrawRiderFrame then paints that
 * Pose: effects, bike, passenger, rider, and last the stars. DrawRiderSet does this for each
 * position of a set and DrawRiderPose for one chosen frame. Poses depend on their arguments alone,
 * so frames can be drawn in any order.
 */
#include "rider.h"

#include <algorithm>
#include <cmath>

#include "paint.h"
#include "people.h"

namespace artgen {
namespace {

constexpr double kLine = kRoadLine;
constexpr double kWheelR = 0.36;  // tyre radius
// Wheel centres sit at height kWheelR, so the tyres touch y = 0. kRearX is also the point the bike
// pitches about.
constexpr double kRearX = -0.78, kFrontX = 0.8;
constexpr int kSpokes = 6;  // spoke symmetry: a sixth of a turn looks the same
// The margins have to hold the widest poses: full speed lines reach about 2.8 to the left of the
// origin, and the dazed rider's shoe about 2.7 to the right.
constexpr double kCanvasLeft = 3.3, kCanvasRight = 3.5, kCanvasDown = 0.35, kCanvasUp = 3.5;
// The level puts the rider on the left edge of the view: its pivot lies this far behind the
// middle of the bike, just past the tail light and exhaust, so the whole bike is in sight there.
constexpr double kRiderLead = 1.3;

// The two palettes below are filled by position, so a reordered field would swap colours without
// an error.
struct Palette {
    Rgb bike, trim, helmet, helmetStripe, shirt, trousers, skin, shoes, vest;
};

const Palette kZarvo{Hex(0xe23b2e), Hex(0xffd23f), Hex(0xffcc33), Hex(0x2e9e4f), Hex(0x2e9e4f),
                     Hex(0x34558b), Hex(0x7a4a2a), Hex(0x3b2618), Hex(0xff9f1a)};
const Palette kDravik{Hex(0x6a2fa0), Hex(0x1f1f2a), Hex(0x1f1f2a), Hex(0xe8322a), Hex(0xc0262d),
                      Hex(0x2b2b36), Hex(0x5a3420), Hex(0x111111), Hex(0x1f1f2a)};

// The defaults describe a seated rider on a still bike, so each state in PoseFor sets what
// differs. An unknown state name yields just these defaults.
struct Pose {
    double wheel = 0;  // wheel turn, radians
    double bob = 0;    // suspension bob of body and riders
    double pitch = 0;  // bike rotation about its rear contact, + nose up
    V bikeOffset{};    // skid slide
    Figure rider = Seated();
    int passenger = -1;  // -1 none, else look 0 / 1
    Figure psg = PassengerSeated();
    double flame = 0;       // 0..1
    double flicker = 0;     // phase for the flame's wobble
    double speedLines = 0;  // 0..1
    double dust = 0;        // 0..1 puff behind the rear wheel
    double smoke = 0;       // exhaust puff phase (kick-start), 0 none
    double dizzy = -1;      // star circle phase, <0 none
    double impact = 0;      // crash burst size
    double waveArm = 0;     // 0..1 the rider's free arm waves (end)
    bool shadow = true;     // on the road (not in the air over a ramp)
};

// Returns the wheel's turn per frame in radians, close to the wanted degrees but adjusted so the
// spokes line up when the loop restarts. For 17 frames at 26 degrees, 442 / 60 rounds to 7 sixths,
// giving 420 / 17, about 24.7 degrees. At least one sixth is turned, so a short loop still rolls.
double SeamlessStep(int n, double degreesPerFrame) {
    // Whole sixths of a turn over the loop, so frame n would equal frame 0.
    const double sixth = 360.0 / kSpokes;
    const double turns = std::max(1.0, std::round(n * degreesPerFrame / sixth));
    return turns * sixth / n * M_PI / 180.0;
}

// Builds the pose of frame i out of n, with i counted from 0. look comes back as -1 without a
// passenger, otherwise as the digit that ends a name starting with Psg.
Pose PoseFor(const std::string& state, int i, int n, int& look) {
    Pose p;
    // t reaches 1 on the last frame, which suits motions that play once. loopPhase stops one step
    // short of a full turn, so a loop does not show its first frame twice.
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 1.0;
    const double loopPhase = 2 * M_PI * i / n;
    auto bobLoop = [&](double amp) {
        // About one bob per six frames, rounded to whole cycles so that the loop closes: 17 frames
        // get 3.
        const double cycles = std::max(1.0, std::round(n / 6.0));
        return amp * std::sin(loopPhase * cycles);
    };
    std::string s = state;
    look = -1;
    if (s.rfind("Psg", 0) == 0) {
        look = s.back() - '0';
        // Drops the prefix and the final digit: PsgMove0 becomes Move with look 0. A name with the
        // prefix must therefore end in its look digit.
        s = s.substr(3, s.size() - 4);
    }
    p.passenger = look;
    if (s == "Move" || s == "filler") {
        // A filler ignores i and n and holds the first frame of a 17-frame riding loop: wheel and
        // bob at 0, dust at 0.3.
        const int m = s == "filler" ? 17 : n;
        const int k = s == "filler" ? 0 : i;
        p.wheel = k * SeamlessStep(m, 26);
        const double cycles = std::max(1.0, std::round(m / 6.0));
        p.bob = 0.025 * std::sin(2 * M_PI * k / m * cycles);
        p.dust = 0.3 + 0.15 * std::sin(2 * M_PI * k / m * cycles);
    } else if (s == "Turbo Move" || (s == "Turbo" && look >= 0)) {
        p.wheel = i * SeamlessStep(n, 40);
        p.bob = bobLoop(0.018);
        p.rider = Crouched();
        p.flame = 1;
        // Whole flicker cycles again, since Flame and the speed lines use sines of this phase and
        // must meet at the loop's end.
        const double flickCycles = std::max(1.0, std::round(n / 4.0));
        p.flicker = 2 * M_PI * i / n * flickCycles;
        p.speedLines = 1;
        p.dust = 0.6;
    } else if (s == "Turbo") {
        p.wheel = i * 32 * M_PI / 180;
        p.rider = Blend(Seated(), Crouched(), (i + 1) / 4.0);
        p.flame = (i + 1) / 4.0;
        p.flicker = i * 1.6;
        p.speedLines = i / 3.0;
        p.pitch = 0.05 * std::sin(t * M_PI);
        p.dust = 0.3 + 0.3 * t;
    } else if (s == "Turbo End") {
        // k stays strictly between 0 and 1, so neither the full crouch nor the plain seat is
        // repeated at the ends. Four frames give 0.2, 0.4, 0.6 and 0.8.
        const double k = (i + 1.0) / (n + 1.0);
        p.wheel = i * 30 * M_PI / 180;
        p.rider = Blend(Crouched(), Seated(), k);
        p.flame = 1 - k;
        p.flicker = i * 1.6;
        p.speedLines = 1 - k;
        p.dust = 0.6 - 0.3 * k;
    } else if (s == "Join") {
        // The passenger runs up behind the bike, hops and settles on the pillion.
        p.wheel = i * 26 * M_PI / 180;
        p.bob = 0.025 * std::sin(i * 1.3);
        const double runEnd = 0.45, hopEnd = 0.75;
        if (t < runEnd) {
            const double u = t / runEnd;
            // The run ends at x = -1.0, the place the hop starts from; change both together.
            p.psg = Standing(-2.2 + 1.2 * u, i * 1.7);
            p.psg.hand = p.psg.shoulder + V{0.3, 0.25 + 0.1 * std::sin(i * 1.7)};
        } else if (t < hopEnd) {
            const double u = (t - runEnd) / (hopEnd - runEnd);
            Figure from = Standing(-1.0, 0), to = PassengerSeated();
            p.psg = Blend(from, to, u);
            p.psg = Shift(p.psg, {0, 0.5 * std::sin(u * M_PI)});
            // Overrides the halfway switch made by Blend, keeping the passenger in road space
            // until later in the hop.
            p.psg.onBike = u > 0.6;
            p.psg.mouth = 1;
        } else {
            const double u = (t - hopEnd) / (1 - hopEnd);
            // The factor 1 - u lets both the passenger's wobble and the bike's dip die out to
            // exactly 0 on the last frame.
            p.psg = Shift(PassengerSeated(), {0, 0.05 * std::sin(u * M_PI * 2) * (1 - u)});
            p.bob = -0.04 * std::sin(u * M_PI) * (1 - u);
        }
        p.dust = 0.3;
    } else if (s == "Hit Pothole") {
        // A jolt: the front drops, both wheels bounce, the riders lift off the seat and land.
        p.wheel = i * 26 * M_PI / 180;
        // Falls from 1 to about 0.04 over the state, so the jolt has nearly settled by the last
        // frame.
        const double damp = std::exp(-3.2 * t);
        p.pitch = 0.14 * std::sin(t * 5 * M_PI) * damp;
        // The absolute value makes four bounces that go upwards, never below the riding height.
        // The rider's 0.6 phase shift below keeps him out of step with the bike.
        p.bob = 0.16 * std::fabs(std::sin(t * 4 * M_PI)) * damp;
        p.rider = Shift(Seated(), {0, 0.12 * std::fabs(std::sin(t * 4 * M_PI + 0.6)) * damp});
        p.rider.mouth = damp > 0.4 ? 1 : 0;
        p.dust = 0.3 + 0.5 * damp;
        p.impact = i < 3 ? 0.5 - i * 0.15 : 0;
    } else if (s == "Hit") {
        // Skid and tumble: the bike slides and kicks up dust, the rider flies over the bars,
        // rolls, sits dazed, then walks back and climbs on for the kick-start.
        const double fly = 8, sit = 13, walk = 19;
        p.bikeOffset = {0.35 * std::min(1.0, i / 6.0), 0};
        p.pitch = i < 6 ? -0.22 * std::sin(i / 6.0 * M_PI) : 0;
        // The wheels stop at frame 6, when the slide reaches its full 0.35.
        p.wheel = std::min(i, 6) * 18 * M_PI / 180;
        p.dust = i < 9 ? 1.0 - i / 12.0 : 0;
        p.impact = i < 4 ? 1.0 - i * 0.22 : 0;
        const V groundHip{1.9, 0.18};
        if (i <= fly) {
            const double u = i / fly;
            const V start{-0.2, 1.02}, end{groundHip.x, 0.32};
            V hip = Lerp(start, end, u);
            // The sine adds an arc to the straight path. Halfway, at frame 4, the hip is at about
            // (0.85, 1.77).
            hip.y += 1.1 * std::sin(u * M_PI);
            // Frame 0 keeps the rider on the bike. After that he turns forwards, by 1.1 turns at
            // landing.
            p.rider = i == 0 ? Seated() : Tucked(hip, -u * 2.2 * M_PI);
            p.rider.mouth = 1;
        } else if (i <= sit) {
            p.rider = SittingOnGround(groundHip.x);
            p.dizzy = (i - fly) * 0.9;
        } else {
            const double u = (i - sit) / (walk - sit);
            if (u < 0.7) {
                // Covers the 2.1 units from the landing spot to x = -0.2, the seat, where the
                // blend below takes over.
                p.rider = Standing(groundHip.x - u / 0.7 * (groundHip.x + 0.2), i * 1.8);
                p.dizzy = u < 0.3 ? (i - fly) * 0.9 : -1;
            } else {
                p.rider = Blend(Standing(-0.2, 0), Seated(), (u - 0.7) / 0.3);
            }
        }
        // Slides the bike back to its normal place while the rider walks, so the next state starts
        // without a jump.
        if (i > sit) p.bikeOffset = {0.35 * (1 - (i - sit) / (walk - sit)), 0};
    } else if (s == "Start") {
        // Kick-start: two kicks with puffs of smoke, then the wheels begin to roll.
        Figure f = Seated();
        if (i < 6) {
            // Over six frames the absolute sine gives two strokes, with the leg up at frames 0 and
            // 3.
            const double kick = std::fabs(std::sin(i / 6.0 * 2 * M_PI));
            f.knee = Lerp(V{0.15, 1.05}, V{0.02, 0.8}, kick);
            f.foot = Lerp(V{-0.05, 0.9}, V{-0.22, 0.42}, kick);
            p.bob = 0.02 * kick;
            p.smoke = i >= 2 ? (i - 1) : 0;
        } else {
            p.smoke = i < 10 ? (i - 1) : 0;
            // Squaring makes the wheels pick up speed from rest: 3, 12, then 27 degrees at frames
            // 6, 7 and 8.
            p.wheel = (i - 5) * (i - 5) * 3 * M_PI / 180;
            p.bob = 0.02 * std::sin(i * 1.5);
            p.dust = (i - 6) / 10.0;
        }
        p.rider = f;
    } else if (s == "End") {
        // Rolling to a stop, a foot down, a fist raised to the crowd.
        const double slow = 1 - t;
        // The step shrinks from about 26 degrees a frame to almost nothing at the end. The sum is
        // in whole numbers, so the angle is cut to a full degree.
        p.wheel = (i * 26 - 13 * i * i / n) * M_PI / 180;
        Figure f = Seated();
        // The foot is down at t = 0.625, while the arm starts to rise at 0.4 and is fully up at 1.
        f.knee = Lerp(f.knee, V{0.36, 0.6}, std::min(1.0, t * 1.6));
        f.foot = Lerp(f.foot, V{0.45, 0.02}, std::min(1.0, t * 1.6));
        p.pitch = -0.04 * std::sin(t * M_PI);
        p.waveArm = std::max(0.0, (t - 0.4) / 0.6);
        p.rider = f;
        p.dust = 0.3 * slow;
    } else if (s == "Jump") {
        p.shadow = false;
        p.pitch = i == 0 ? 0.2 : 0.3;
        p.wheel = i * 20 * M_PI / 180;
        p.rider = LeanBack();
        // LeanBack leaves the hands where Seated has them, so the near one is drawn back here to
        // go with the lean.
        p.rider.hand = {0.42, 1.36};
    }
    // Join has already placed its passenger. Elsewhere this adds to the bob that DrawRiderFrame
    // applies: for a bob of 0.025 the bike moves 0.0125, the rider 0.025 and the passenger 0.045.
    if (look >= 0 && s != "Join") {
        p.psg = Shift(PassengerSeated(), {0, p.bob * 0.8});
        if (s == "Turbo" || s == "Turbo Move") p.psg = Shift(p.psg, {0.05, -0.02});
    }
    return p;
}

// A five-pointed star, point up: dizziness and the flash of a crash.
void Star(cairo_t* cr, V c, double r, Rgb fill) {
    StarPath(cr, c.x, c.y, r, 5, 0.45, M_PI / 2);
    FillAndInk(cr, fill, kLine * 0.8);
}

void Wheel(cairo_t* cr, V c, double angle, Rgb rim) {
    Shape(
        cr, [&] { Ellipse(cr, c.x, c.y, kWheelR, kWheelR); }, Hex(0x2d2a2e), kLine);
    Shape(
        cr, [&] { Ellipse(cr, c.x, c.y, kWheelR * 0.68, kWheelR * 0.68); }, Hex(0xcfd6dc), kLine * 0.7);
    cairo_set_line_width(cr, 0.035);
    SetRgb(cr, Hex(0x7d858c));
    for (int k = 0; k < kSpokes; ++k) {
        const double a = angle + k * 2 * M_PI / kSpokes;
        cairo_move_to(cr, c.x, c.y);
        // The angle is negated because y points up: a growing angle then turns the wheel
        // clockwise, as a bike heading right needs.
        cairo_line_to(cr, c.x + std::cos(-a) * kWheelR * 0.66, c.y + std::sin(-a) * kWheelR * 0.66);
    }
    cairo_stroke(cr);
    Shape(
        cr, [&] { Ellipse(cr, c.x, c.y, 0.08, 0.08); }, rim, kLine * 0.7);
    // A tyre mark that turns with the wheel makes the roll read even on still frames.
    SetRgb(cr, Hex(0x555056));
    cairo_set_line_width(cr, 0.03);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, kWheelR * 0.84, -angle, -angle + 0.9);
    cairo_stroke(cr);
}

// tip is the flame's root at the pipe; the tongues stretch left from it. At full size the length
// varies between about 1.17 and 1.43 with the flicker.
void Flame(cairo_t* cr, V tip, double size, double flicker) {
    if (size <= 0.01) return;
    const double len = 0.25 + 1.05 * size * (1 + 0.12 * std::sin(flicker * 1.0));
    const double h = 0.12 + 0.14 * size;
    auto tongue = [&](double l, double hh, Rgb c) {
        Shape(
            cr,
            [&] {
                cairo_move_to(cr, tip.x, tip.y + hh);
                cairo_curve_to(cr, tip.x - l * 0.4, tip.y + hh * 1.2, tip.x - l * 0.8,
                               tip.y + hh * (0.4 + 0.3 * std::sin(flicker)), tip.x - l,
                               tip.y + 0.04 * std::sin(flicker * 2));
                cairo_curve_to(cr, tip.x - l * 0.8, tip.y - hh * (0.4 + 0.3 * std::cos(flicker)),
                               tip.x - l * 0.4, tip.y - hh * 1.2, tip.x, tip.y - hh);
                cairo_close_path(cr);
            },
            c, 0);
    };
    // Painted from largest to smallest, so each tongue leaves a rim of the one before. The ink
    // one, slightly bigger, stands in for an outline.
    tongue(len + 0.06, h + 0.04, kInk);
    tongue(len, h, Hex(0xff6a1a));
    tongue(len * 0.7, h * 0.65, Hex(0xffd23f));
    tongue(len * 0.35, h * 0.35, kWhite);
}

// An arc of mudguard over a wheel, from and to in half turns.
void Mudguard(cairo_t* cr, V wheel, double outer, double from, double to, Rgb c) {
    Shape(
        cr,
        [&] {
            cairo_arc(cr, wheel.x, wheel.y, outer, M_PI * from, M_PI * to);
            // The inner arc runs backwards to close the band, leaving a small gap above the tyre.
            // With from 0.15 and to 0.85 it spans 27 to 153 degrees, over the top of the wheel.
            cairo_arc_negative(cr, wheel.x, wheel.y, kWheelR + 0.015, M_PI * to, M_PI * from);
            cairo_close_path(cr);
        },
        c, kLine);
}

// Paints in the bike's own coordinates, from back to front, so the order of the parts decides what
// overlaps. The caller has already applied pitch, bob and slide.
void Bike(cairo_t* cr, const Palette& pal, const Pose& p) {
    const V rear{kRearX, kWheelR}, front{kFrontX, kWheelR};
    // Exhaust pipe and the flame behind it.
    Flame(cr, {-1.17, 0.5}, p.flame, p.flicker);
    InkedLine(cr, {{-0.15, 0.36}, {-0.7, 0.42}, {-1.12, 0.5}}, 0.09, Hex(0xb9c2c9));
    Wheel(cr, rear, p.wheel, pal.trim);
    Wheel(cr, front, p.wheel, pal.trim);
    // Swingarm and fork.
    InkedLine(cr, {rear, {-0.1, 0.5}}, 0.07, Hex(0x4a4550));
    // The fork's top, (0.58, 1.2), is also where the handlebar below begins.
    InkedLine(cr, {front, {0.58, 1.2}}, 0.085, Hex(0xa8b1b8));
    // Engine.
    Shape(
        cr, [&] { RoundRect(cr, -0.32, 0.3, 0.52, 0.34, 0.08); }, Hex(0x5d6670), kLine, 0.03, 0.03);
    SetRgb(cr, Hex(0x3c434a));
    cairo_set_line_width(cr, 0.025);
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, -0.26 + k * 0.14, 0.36);
        cairo_line_to(cr, -0.26 + k * 0.14, 0.58);
    }
    cairo_stroke(cr);
    // Rear mudguard, side panel, tank and seat.
    Mudguard(cr, rear, kWheelR + 0.07, 0.15, 0.85, pal.bike);
    Shape(
        cr,
        [&] {
            Poly(cr, {-0.95, 0.8, -0.02, 0.6, 0.3, 0.72, 0.1, 0.92, -0.92, 0.94});
        },
        pal.bike, kLine, 0.03, 0.04);
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, -0.02, 0.86);
            cairo_curve_to(cr, 0.05, 1.05, 0.42, 1.08, 0.56, 0.98);
            cairo_line_to(cr, 0.42, 0.74);
            cairo_line_to(cr, 0.02, 0.74);
            cairo_close_path(cr);
        },
        pal.bike, kLine, 0.03, 0.05);
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, 0.08, 0.98);
            cairo_curve_to(cr, 0.2, 1.02, 0.36, 1.02, 0.46, 0.96);
            cairo_line_to(cr, 0.42, 0.92);
            cairo_curve_to(cr, 0.3, 0.96, 0.18, 0.96, 0.1, 0.93);
            cairo_close_path(cr);
        },
        pal.trim, 0);
    Shape(
        cr, [&] { RoundRect(cr, -0.98, 0.9, 1.02, 0.13, 0.06); }, Hex(0x2b2630), kLine, 0, 0.03);
    // Rear light and number plate, front mudguard, headlamp, handlebar.
    Shape(
        cr, [&] { RoundRect(cr, -1.04, 0.8, 0.1, 0.09, 0.03); }, Hex(0xff3b30), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -1.1, 0.6, 0.09, 0.17, 0.02); }, Hex(0xfff3b0), kLine * 0.6);
    Mudguard(cr, front, kWheelR + 0.06, 0.25, 0.8, pal.bike);
    Shape(
        cr,
        [&] {
            Poly(cr, {0.5, 0.95, 0.78, 0.98, 0.86, 1.16, 0.62, 1.22});
        },
        pal.bike, kLine, 0.02, 0.03);
    Shape(
        cr, [&] { Ellipse(cr, 0.84, 1.08, 0.07, 0.09); }, Hex(0xfff3b0), kLine * 0.8);
    InkedLine(cr, {{0.58, 1.2}, {0.5, 1.33}, {0.4, 1.34}}, 0.05, Hex(0x3a3a40));
}

// Runs before the bike's transform is set, so these stay level with the road when the bike pitches
// or slides.
void Effects(cairo_t* cr, const Pose& p) {
    if (p.speedLines > 0.01) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double ys[5] = {0.45, 0.85, 1.25, 1.6, 1.95};
        for (int k = 0; k < 5; ++k) {
            // The remainder gives 0, 1, 2, 0, 1, so the lines have uneven lengths of 0.6, 0.95,
            // 1.3, 0.6 and 0.95 at full strength.
            const double len = (0.6 + 0.35 * ((k * 7) % 3)) * p.speedLines;
            const double x0 = -1.35 - 0.25 * (k % 2) - 0.1 * std::sin(p.flicker + k);
            cairo_set_line_width(cr, 0.07);
            SetRgb(cr, kWhite, 0.85);
            cairo_move_to(cr, x0, ys[k]);
            cairo_line_to(cr, x0 - len, ys[k]);
            cairo_stroke(cr);
        }
    }
    if (p.dust > 0.01) {
        for (int k = 0; k < 3; ++k) {
            // Puffs grow with distance from the wheel, and more dust makes them both larger and
            // wider spread.
            const double r = (0.1 + 0.07 * k) * (0.5 + p.dust);
            Shape(
                cr,
                [&] { Ellipse(cr, kRearX - 0.45 - 0.3 * k * (0.6 + p.dust), 0.1 + 0.05 * k, r, r * 0.8); },
                Hex(0xe6d3b3), kLine * 0.6);
        }
    }
    if (p.smoke > 0) {
        for (int k = 0; k < 3; ++k) {
            // Puffs start two steps apart and last until age 6, growing as they drift back and up.
            // At smoke = 4 their ages are 4, 2 and 0; at 8 the first has gone.
            const double age = p.smoke - k * 2;
            if (age < 0 || age > 6) continue;
            const double r = 0.08 + 0.05 * age;
            Shape(
                cr, [&] { Ellipse(cr, -1.2 - 0.22 * age, 0.55 + 0.12 * age, r, r); }, Hex(0xd8d8dc),
                kLine * 0.6);
        }
    }
}

void DrawRiderFrame(cairo_t* cr, const Palette& pal, const Pose& p, int look, bool rival) {
    if (p.shadow) {
        // The bike's shadow stays on the road, as the traffic's does.
        SetRgb(cr, kInk, 0.18);
        Ellipse(cr, 0, 0.03, 1.35, 0.1);
        cairo_fill(cr);
    }
    Effects(cr, p);
    cairo_save(cr);
    cairo_translate(cr, p.bikeOffset.x, p.bikeOffset.y);
    // Moving the rear contact point to the origin and back makes the nose rise while the rear tyre
    // stays on the road.
    cairo_translate(cr, kRearX, 0);
    cairo_rotate(cr, p.pitch);
    cairo_translate(cr, -kRearX, 0);
    cairo_translate(cr, 0, p.bob * 0.5);
    cairo_matrix_t bikeSpace;
    // Must be read before the restore below. It includes the transform cr had on entry, so drawFig
    // can set it outright instead of multiplying it in.
    cairo_get_matrix(cr, &bikeSpace);
    Bike(cr, pal, p);
    cairo_restore(cr);

    auto drawFig = [&](const Figure& f, auto&& draw) {
        cairo_save(cr);
        // Figures on the bike follow its slide and pitch and take the other half of the bob. The
        // rest, running, thrown or sitting, are placed straight on the road.
        if (f.onBike) {
            cairo_set_matrix(cr, &bikeSpace);
            cairo_translate(cr, 0, p.bob * 0.5);
        }
        draw(f);
        cairo_restore(cr);
    };
    // The passenger goes first so that the rider, who sits in front, covers the hands holding him.
    if (look >= 0) {
        drawFig(p.psg, [&](const Figure& f) { DrawPassenger(cr, f, look); });
    }
    drawFig(p.rider, [&](const Figure& f) {
        DrawFigure(
            cr, f, pal.shirt, pal.trousers, pal.skin, pal.shoes, 0,
            [&](V c, double r) {
                // The helmet sits over the head; its visor faces the road ahead.
                cairo_save(cr);
                Shape(
                    cr,
                    [&] {
                        // A little more than the upper half of a circle, closed by a straight
                        // edge; at 1.22 times the head's radius it leaves a rim around the skull.
                        cairo_arc(cr, c.x - 0.01, c.y + 0.02, r * 1.22, M_PI * 0.05, M_PI * 1.08);
                        cairo_close_path(cr);
                    },
                    pal.helmet, kLine, 0.04, -0.04);
                Shape(
                    cr,
                    [&] {
                        cairo_arc(cr, c.x - 0.01, c.y + 0.02, r * 1.22, M_PI * 0.42, M_PI * 0.62);
                        cairo_arc_negative(cr, c.x - 0.01, c.y + 0.02, r * 0.6, M_PI * 0.62, M_PI * 0.42);
                        cairo_close_path(cr);
                    },
                    pal.helmetStripe, 0);
                Shape(
                    cr, [&] { RoundRect(cr, c.x + r * 0.25, c.y + r * 0.3, r * 1.0, r * 0.38, r * 0.15); },
                    rival ? Hex(0xe8322a) : Hex(0x2b3a55), kLine * 0.8);
                cairo_restore(cr);
            },
            p.waveArm, &pal.vest);
    });
    if (p.dizzy >= 0) {
        // Uses the shoulder as a road position, which holds because the poses that set dizzy are
        // off the bike.
        const V c = p.rider.shoulder + V{0.05, 0.65};
        for (int k = 0; k < 3; ++k) {
            const double a = p.dizzy + k * 2 * M_PI / 3;
            // The flat ellipse makes the three stars seem to circle the head.
            Star(cr, {c.x + 0.32 * std::cos(a), c.y + 0.1 * std::sin(a)}, 0.09, Hex(0xffd23f));
        }
    }
    if (p.impact > 0.01) {
        // Just ahead of the front tyre, whose edge is at 1.16, and moving with the bike's slide.
        const V c{1.2 + p.bikeOffset.x, 0.95};
        Star(cr, c, 0.25 + 0.3 * p.impact, Hex(0xfff06a));
        Star(cr, c, 0.12 + 0.15 * p.impact, Hex(0xff8a1f));
    }
}

}  // namespace

// Adds the passenger in the form PoseFor parses: Move with passenger 1 becomes PsgMove1. A state
// that already starts with Psg keeps its own look, and passenger is then ignored.
void DrawRiderPose(cairo_t* cr, Character who, const std::string& state, int index, int count,
                   int passenger) {
    int look = -1;
    std::string name = state;
    if (passenger >= 0 && name.rfind("Psg", 0) != 0) name = "Psg" + name + std::to_string(passenger);
    const Pose p = PoseFor(name, index, count, look);
    DrawRiderFrame(cr, who == Character::Dravik ? kDravik : kZarvo, p, look, who == Character::Dravik);
}

std::vector<Image> DrawRiderSet(const SetEntry& set, bool rival) {
    const WorldBox box{kCanvasLeft, kCanvasRight, kCanvasDown, kCanvasUp};
    std::vector<Image> out;
    // Positions count from 1 and each adds one image, so position pos is found at index pos - 1,
    // as DrawPreview expects.
    for (int pos = 1; pos <= set.frames; ++pos) {
        const StateAt at = StateOf(set, pos);
        std::string state = at.name;
        int index = at.index, count = at.count;
        if (state == "filler") {
            // Unused positions repeat the riding frame of the passenger look they sit between.
            state = pos < 200 ? (pos > 141 ? "PsgMove0" : "Move") : "PsgMove1";
            index = 0;
            count = state == "Move" ? 25 : 17;
        }
        out.push_back(WorldPicture(
            box, set.ppu,
            [&](cairo_t* cr) {
                int look = -1;
                const Pose p = PoseFor(state, index, count, look);
                DrawRiderFrame(cr, rival ? kDravik : kZarvo, p, look, rival);
            },
            -kRiderLead));
    }
    return out;
}

}  // namespace artgen
