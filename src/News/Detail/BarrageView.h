#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class NewsCommentUnit;

// A strip of flying comments: each hot comment as a rounded white bubble with the writer's
// picture and the start of the text, side by side in a strip 60 pt high. The article screen
// builds no strip; the views' contact sheet shows one.
class BarrageView : public ui::View {
public:
    static constexpr size_t kMaxCharacters = 30;
    static constexpr double kHeight = 60;
    static constexpr double kStartX = 15;

    // --- Decisions, kept apart from the views ---
    // The text a bubble shows: 30 characters or fewer whole, else the first 30 and "...".
    static std::string bubbleText(const std::string& content);
    // A bubble's frame in the strip and its label's width, from the running x and the measured
    // width of its text.
    struct Bubble {
        ui::Rect frame;
        double labelWidth;
        bool operator==(const Bubble&) const = default;
    };
    static Bubble bubbleAt(double runningX, double textWidth);

    // The strip of the comments, in list order, at x.
    BarrageView(const std::vector<std::shared_ptr<NewsCommentUnit>>& comments, double x);
};
