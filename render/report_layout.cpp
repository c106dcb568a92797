// The page layouter: places a flow of elements on the pages of a frame, with the page breaks that groups,
// headings kept with what follows and conditional breaks ask for, and draws a laid-out page.
#include "render/report_layout_internal.h"

namespace kavitar::render::report {

double block_height(const ElementPtr &e, const Measure &m, double width, bool at_top) {
    if (auto *k = dynamic_cast<KeepTogether *>(e.get()))
        return group_height(k->content(), m, width, at_top);
    if (dynamic_cast<CondPageBreak *>(e.get()))
        return 0.0;
    return e->wrap(m, width);
}

double group_height(const Flow &flow, const Measure &m, double width, bool at_top) {
    double h = 0.0;
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const bool first = i == 0;
        if (!(first && at_top))
            h += flow[i]->space_before();
        h += block_height(flow[i], m, width, at_top && first);
        if (i + 1 < flow.size())
            h += flow[i]->space_after();
    }
    return h;
}

namespace {

class Layouter {
public:
    Layouter(const Frame &frame, const Measure &m) : f_(frame), m_(m) { new_page(); }

    void place_flow(const Flow &flow) {
        for (std::size_t i = 0; i < flow.size(); ++i) {
            if (!flow[i]->keep_with_next() || i + 1 == flow.size()) {
                place(flow[i]);
                continue;
            }
            // Elements kept with the next one (headings) stay on one page with the start of that one: a
            // table's header and first two body rows, a paragraph's first two lines, anything else whole.
            // Only the start goes with them, not the whole element, so that no page foot is left white.
            std::size_t j = i;
            while (j + 1 < flow.size() && flow[j]->keep_with_next())
                ++j;
            double start = 0.0;
            for (std::size_t k = i; k <= j; ++k) {
                if (!(k == i && at_top_))
                    start += flow[k]->space_before();
                if (k < j)
                    start += block_height(flow[k], m_, f_.width, at_top_ && k == i) + flow[k]->space_after();
                else
                    start += flow[k]->start_height(m_, f_.width, f_.height);
            }
            if (!at_top_ && start > remaining() + EPS)
                new_page();
            for (std::size_t k = i; k <= j; ++k)
                place(flow[k]);
            i = j;
        }
    }

    std::vector<Page> finish() { return std::move(pages_); }

private:
    double remaining() const { return f_.height - y_; }

    void new_page() {
        pages_.emplace_back();
        y_ = 0.0;
        at_top_ = true;
    }

    void put(const ElementPtr &e, double h) {
        const double w = e->width(f_.width);
        double x = f_.x;
        if (e->placement() == Align::centre)
            x += (f_.width - w) / 2.0;
        else if (e->placement() == Align::right)
            x += f_.width - w;
        pages_.back().items.push_back(Placement{e, x, f_.y + y_, f_.width, h});
        y_ += h;
        at_top_ = false;
    }

    void place(ElementPtr e) {
        if (auto *brk = dynamic_cast<CondPageBreak *>(e.get())) {
            if (!at_top_ && remaining() < brk->needed())
                new_page();
            return;
        }
        if (auto *group = dynamic_cast<KeepTogether *>(e.get())) {
            const double h = group_height(group->content(), m_, f_.width, at_top_);
            if (h > remaining() + EPS && !at_top_)
                new_page();
            // A group taller than a whole page simply flows on from here.
            place_flow(group->content());
            return;
        }
        const bool spacer = dynamic_cast<Spacer *>(e.get()) != nullptr;
        for (;;) {
            const double before = at_top_ ? 0.0 : e->space_before();
            const double h = e->wrap(m_, f_.width);
            if (before + h <= remaining() + EPS) {
                y_ += before;
                put(e, h);
                y_ += e->space_after();
                return;
            }
            if (spacer) {
                new_page();
                return;
            }
            auto parts = e->split(m_, f_.width, remaining() - before, f_.height, at_top_);
            if (parts.first) {
                y_ += before;
                if (!parts.rest) {
                    // Forced whole onto a fresh page although taller than it.
                    put(e, h);
                    y_ += e->space_after();
                    return;
                }
                put(parts.first, parts.first->wrap(m_, f_.width));
                new_page();
                e = parts.rest;
                continue;
            }
            if (at_top_) {
                // Cannot be divided and is taller than a page: it stands alone and runs over the foot.
                put(e, h);
                y_ += e->space_after();
                return;
            }
            new_page();
        }
    }

    Frame f_;
    const Measure &m_;
    std::vector<Page> pages_;
    double y_ = 0.0;
    bool at_top_ = true;
};

} // namespace

Frame report_frame() {
    return Frame{MARGIN_X + FRAME_PADDING, MARGIN_TOP + FRAME_PADDING, CONTENT_W - 2 * FRAME_PADDING,
                 PAGE_H - MARGIN_TOP - MARGIN_BOTTOM - 2 * FRAME_PADDING};
}

std::vector<Page> layout(const Flow &flow, const Frame &frame, const Measure &m) {
    Layouter l(frame, m);
    l.place_flow(flow);
    return l.finish();
}

void draw_page(QPainter &p, const Measure &m, const Page &page) {
    for (const Placement &item : page.items)
        item.element->draw(p, m, item.x, item.y, item.avail_width);
}
} // namespace kavitar::render::report
