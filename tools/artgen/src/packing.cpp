#include "packing.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace artgen {
namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool Contains(const Rect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    bool Overlaps(const Rect& o) const {
        return o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
    }
};

int Up4(int v) {
    return (v + 3) / 4 * 4;
}

// Where a box may go: the free rectangle that leaves the least of its short side, of its long
// side or of its area unused, or the one nearest the top-left.
enum class Rule { ShortSide, LongSide, Area, TopLeft };
constexpr Rule kRules[] = {Rule::ShortSide, Rule::LongSide, Rule::Area, Rule::TopLeft};

// One page's free space as the largest empty rectangles, which may overlap ("maximal
// rectangles").
class FreeSpace {
public:
    FreeSpace(int w, int h, Rule rule) : free_{{0, 0, w, h}}, rule_(rule) {}

    bool Place(int w, int h, Rect& at) {
        bool found = false;
        long long best1 = 0, best2 = 0;
        for (const Rect& f : free_) {
            if (w > f.w || h > f.h) continue;
            const long long shortLeft = std::min(f.w - w, f.h - h), longLeft = std::max(f.w - w, f.h - h);
            long long s1 = 0, s2 = 0;
            switch (rule_) {
                case Rule::ShortSide:
                    s1 = shortLeft, s2 = longLeft;
                    break;
                case Rule::LongSide:
                    s1 = longLeft, s2 = shortLeft;
                    break;
                case Rule::Area:
                    s1 = static_cast<long long>(f.w) * f.h - static_cast<long long>(w) * h, s2 = shortLeft;
                    break;
                case Rule::TopLeft:
                    s1 = f.y + h, s2 = f.x;
                    break;
            }
            if (!found || s1 < best1 || (s1 == best1 && s2 < best2)) {
                found = true;
                best1 = s1;
                best2 = s2;
                at = {f.x, f.y, w, h};
            }
        }
        if (!found) return false;
        Cut(at);
        usedRight_ = std::max(usedRight_, at.right());
        usedBottom_ = std::max(usedBottom_, at.bottom());
        return true;
    }
    int usedRight() const { return usedRight_; }
    int usedBottom() const { return usedBottom_; }

private:
    void Cut(const Rect& used) {
        std::vector<Rect> kept, added;
        for (const Rect& f : free_) {
            if (!f.Overlaps(used)) {
                kept.push_back(f);
                continue;
            }
            if (used.x > f.x) added.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.right() < f.right()) added.push_back({used.right(), f.y, f.right() - used.right(), f.h});
            if (used.y > f.y) added.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.bottom() < f.bottom())
                added.push_back({f.x, used.bottom(), f.w, f.bottom() - used.bottom()});
        }
        // Only the pieces just cut can be inside another rectangle or hold one of the rest.
        std::vector<Rect> fresh;
        for (size_t i = 0; i < added.size(); ++i) {
            bool inside =
                std::any_of(kept.begin(), kept.end(), [&](const Rect& k) { return k.Contains(added[i]); });
            for (size_t j = 0; j < added.size() && !inside; ++j)
                inside = j != i && added[j].Contains(added[i]) && (!added[i].Contains(added[j]) || j < i);
            if (!inside) fresh.push_back(added[i]);
        }
        free_.clear();
        for (const Rect& k : kept)
            if (std::none_of(fresh.begin(), fresh.end(), [&](const Rect& a) { return a.Contains(k); }))
                free_.push_back(k);
        free_.insert(free_.end(), fresh.begin(), fresh.end());
    }

    std::vector<Rect> free_;
    Rule rule_;
    int usedRight_ = 0, usedBottom_ = 0;
};

// Places the boxes of order on a w x h page; fills placed for those that fit and returns their
// count. With all=true it stops at the first box that does not fit.
size_t Fill(const std::vector<PackBox>& boxes, const std::vector<size_t>& order, Rule rule, int w, int h,
            bool all, std::vector<std::pair<size_t, Rect>>& placed, int& usedW, int& usedH) {
    FreeSpace space(w, h, rule);
    placed.clear();
    for (size_t i : order) {
        Rect at;
        if (space.Place(boxes[i].w, boxes[i].h, at))
            placed.emplace_back(i, at);
        else if (all)
            break;
    }
    usedW = space.usedRight();
    usedH = space.usedBottom();
    return placed.size();
}

// The orders boxes may go in: tall first, wide first, large first, long-sided first.
enum class Order { Height, Width, Area, LongSide };
constexpr Order kOrders[] = {Order::Height, Order::Width, Order::Area, Order::LongSide};

Packing PackTogether(const std::vector<PackBox>& boxes, int maxSide, Order order, Rule rule) {
    Packing out;
    out.places.resize(boxes.size());
    std::vector<size_t> left(boxes.size());
    std::iota(left.begin(), left.end(), 0);
    auto key = [&](size_t i) -> std::pair<long long, long long> {
        const PackBox& b = boxes[i];
        switch (order) {
            case Order::Height:
                return {b.h, b.w};
            case Order::Width:
                return {b.w, b.h};
            case Order::Area:
                return {static_cast<long long>(b.w) * b.h, b.h};
            case Order::LongSide:
                return {std::max(b.w, b.h), std::min(b.w, b.h)};
        }
        return {0, 0};
    };
    std::stable_sort(left.begin(), left.end(), [&](size_t a, size_t b) { return key(a) > key(b); });
    for (size_t i : left)
        if (boxes[i].w > maxSide || boxes[i].h > maxSide || boxes[i].w <= 0 || boxes[i].h <= 0)
            throw std::runtime_error("a picture does not fit on a page");

    std::vector<std::pair<size_t, Rect>> placed;
    auto keep = [&](int w, int h) {
        const int page = static_cast<int>(out.pages.size());
        out.pages.push_back({w, h});
        std::vector<size_t> rest;
        for (const auto& [i, at] : placed) out.places[i] = {page, at.x, at.y};
        for (size_t i : left)
            if (std::none_of(placed.begin(), placed.end(), [&](const auto& p) { return p.first == i; }))
                rest.push_back(i);
        left = std::move(rest);
    };
    while (!left.empty()) {
        int usedW = 0, usedH = 0;
        if (Fill(boxes, left, rule, maxSide, maxSide, false, placed, usedW, usedH) < left.size()) {
            keep(Up4(usedW), Up4(usedH));  // a full page; the rest go on the next
            continue;
        }
        // What is left fits on one page: find the smallest that holds it, over a range of widths.
        long long area = 0;
        int widest = 0, tallest = 0;
        for (size_t i : left) {
            area += static_cast<long long>(boxes[i].w) * boxes[i].h;
            widest = std::max(widest, boxes[i].w);
            tallest = std::max(tallest, boxes[i].h);
        }
        // The trial page (width, height) that held everything in the least area once cut down.
        int bestW = maxSide, bestH = maxSide;
        long long bestArea = static_cast<long long>(Up4(usedW)) * Up4(usedH);
        auto fits = [&](int w, int h) {
            return Fill(boxes, left, rule, w, h, true, placed, usedW, usedH) == left.size();
        };
        constexpr int kWidths = 16;
        for (int k = 0; k < kWidths; ++k) {
            const int w = std::min(maxSide, Up4(widest + (maxSide - widest) * k / kWidths));
            if (!fits(w, maxSide)) continue;
            int lo = std::max(tallest, static_cast<int>(area / w)), hi = maxSide;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (fits(w, mid))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            fits(w, hi);
            const long long cut = static_cast<long long>(Up4(usedW)) * Up4(usedH);
            if (cut < bestArea) {
                bestArea = cut;
                bestW = w;
                bestH = hi;
            }
        }
        if (!fits(bestW, bestH)) throw std::runtime_error("packing lost a picture");
        keep(Up4(usedW), Up4(usedH));
    }
    return out;
}

}  // namespace

Packing PackBoxes(const std::vector<PackBox>& boxes, int maxSide) {
    auto texels = [](const Packing& p) {
        long long n = 0;
        for (const PackPage& page : p.pages) n += static_cast<long long>(page.width) * page.height;
        return n;
    };
    // Every order and rule, the least texels kept (the first of equals, so the choice is fixed).
    auto best = [&](const std::vector<PackBox>& part) {
        Packing kept;
        for (Order order : kOrders)
            for (Rule rule : kRules) {
                Packing p = PackTogether(part, maxSide, order, rule);
                if (kept.pages.empty() || texels(p) < texels(kept)) kept = std::move(p);
            }
        return kept;
    };
    Packing together = best(boxes);
    // A page as wide as its widest box leaves a hole beside a narrow one (a sky half as wide as
    // its street): wide and narrow boxes on pages of their own may take fewer texels.
    std::vector<PackBox> wide, narrow;
    std::vector<size_t> wideAt, narrowAt;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const bool isWide = boxes[i].w > maxSide / 2;
        (isWide ? wide : narrow).push_back(boxes[i]);
        (isWide ? wideAt : narrowAt).push_back(i);
    }
    if (wide.empty() || narrow.empty()) return together;
    Packing apart;
    apart.places.resize(boxes.size());
    for (const auto& [part, at] : {std::pair{&wide, &wideAt}, std::pair{&narrow, &narrowAt}}) {
        const Packing p = best(*part);
        const int first = static_cast<int>(apart.pages.size());
        apart.pages.insert(apart.pages.end(), p.pages.begin(), p.pages.end());
        for (size_t k = 0; k < at->size(); ++k) {
            apart.places[(*at)[k]] = p.places[k];
            apart.places[(*at)[k]].page += first;
        }
    }
    return texels(apart) < texels(together) ? apart : together;
}

}  // namespace artgen
