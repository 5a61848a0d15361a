// The exerciser: a thousand taps, drags, wheel turns and keys at random places through the X
// server, on a fixed seed, with the reader's checks after each: the main loop turns, something in
// front takes touch, and every so often and at the end Escape or the back arrow lead home and a
// click there changes what the window shows. A failure, a sanitizer's report or a hang prints the
// seed, the event and the events before it. FERROVAL_EXERCISE_EVENTS and FERROVAL_EXERCISE_SEED
// set the count and the seed (./dev exercise).

#include "ReaderChecks.h"

#include <deque>
#include <map>
#include <random>

namespace {

struct ExerciseEvent {
    enum class Kind { Tap, LongPress, Drag, EdgeDrag, Wheel, Key, Letters, WayBack };
    Kind kind = Kind::Tap;
    ui::Point from {}, to {};
    unsigned wheel = 0; // X button: 4 up, 5 down, 6 left, 7 right
    int notches = 0;
    unsigned long key = 0;
    std::string letters;

    std::string describe() const
    {
        char text[160];
        switch (kind) {
        case Kind::Tap:
            std::snprintf(text, sizeof text, "tap at %.0f,%.0f", from.x, from.y);
            break;
        case Kind::LongPress:
            std::snprintf(text, sizeof text, "long press at %.0f,%.0f", from.x, from.y);
            break;
        case Kind::Drag:
        case Kind::EdgeDrag:
            std::snprintf(text, sizeof text, "%s from %.0f,%.0f to %.0f,%.0f", kind == Kind::Drag ? "drag" : "drag from the edge", from.x,
                from.y, to.x, to.y);
            break;
        case Kind::Wheel:
            std::snprintf(text, sizeof text, "wheel %s %d notches at %.0f,%.0f",
                wheel == 4 ? "up" : wheel == 5 ? "down" : wheel == 6 ? "left" : "right", notches, from.x, from.y);
            break;
        case Kind::Key:
            std::snprintf(text, sizeof text, "key %s",
                key == XK_Escape ? "Escape" : key == XK_Tab ? "Tab" : key == XK_Return ? "Return" : "BackSpace");
            break;
        case Kind::Letters:
            std::snprintf(text, sizeof text, "typed \"%s\"", letters.c_str());
            break;
        case Kind::WayBack:
            std::snprintf(text, sizeof text, "way back (%s)", key ? "Escape" : "back arrow");
            break;
        }
        return text;
    }
};

// The events of a seed: the same seed gives the same events on any machine (the generator's own
// numbers, no library distribution).
class ExerciseEvents {
public:
    ExerciseEvents(uint64_t seed, ui::Size window)
        : m_random(seed)
        , m_window(window)
    {
    }

    ExerciseEvent next()
    {
        ExerciseEvent event;
        const unsigned roll = below(100);
        event.from = point();
        if (roll < 42) {
            event.kind = ExerciseEvent::Kind::Tap;
        } else if (roll < 47) {
            event.kind = ExerciseEvent::Kind::LongPress;
        } else if (roll < 60) {
            event.kind = ExerciseEvent::Kind::Drag;
            event.to = point();
        } else if (roll < 63) {
            event.kind = ExerciseEvent::Kind::EdgeDrag;
            event.from = { 3, event.from.y };
            event.to = { 60 + double(below(unsigned(m_window.width) - 60)), event.from.y };
        } else if (roll < 73) {
            event.kind = ExerciseEvent::Kind::Wheel;
            const unsigned direction = below(10);
            event.wheel = direction < 4 ? 5 : direction < 7 ? 4 : direction < 9 ? 7 : 6;
            event.notches = 1 + int(below(3));
        } else if (roll < 81) {
            event.kind = ExerciseEvent::Kind::Key;
            event.key = XK_Escape;
        } else if (roll < 95) {
            event.kind = ExerciseEvent::Kind::Key;
            const unsigned long keys[] = { XK_Tab, XK_Return, XK_BackSpace };
            event.key = keys[below(3)];
            if (roll >= 87) {
                event.kind = ExerciseEvent::Kind::Letters;
                const unsigned count = 1 + below(5);
                for (unsigned i = 0; i < count; ++i)
                    event.letters += char('a' + below(26));
            }
        } else {
            event.kind = ExerciseEvent::Kind::Tap;
            // Near the top, where the bars' buttons are.
            event.from.y = 20 + double(below(60));
        }
        return event;
    }

private:
    unsigned below(unsigned bound) { return unsigned(m_random() % bound); }
    ui::Point point() { return { 1 + double(below(unsigned(m_window.width) - 2)), 1 + double(below(unsigned(m_window.height) - 2)) }; }

    std::mt19937_64 m_random;
    ui::Size m_window;
};

uint64_t fromEnvironment(const char* name, uint64_t fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == 0 ? value : fallback;
}

class ExerciserWindowTest : public ReaderWindowTest {
protected:
    void act(const ExerciseEvent& event)
    {
        using Kind = ExerciseEvent::Kind;
        switch (event.kind) {
        case Kind::Tap:
        case Kind::LongPress:
            x.moveTo(event.from);
            x.button(1, true);
            pause(event.kind == Kind::Tap ? 0.04 : 0.9);
            x.button(1, false);
            break;
        case Kind::Drag:
        case Kind::EdgeDrag:
            x.moveTo(event.from);
            x.button(1, true);
            for (int frame = 1; frame <= 8; ++frame) {
                pause(1.0 / 60);
                x.moveTo({ event.from.x + (event.to.x - event.from.x) * frame / 8, event.from.y + (event.to.y - event.from.y) * frame / 8 });
            }
            pause(1.0 / 60);
            x.button(1, false);
            break;
        case Kind::Wheel:
            x.moveTo(event.from);
            for (int notch = 0; notch < event.notches; ++notch) {
                x.button(event.wheel, true);
                x.button(event.wheel, false);
            }
            break;
        case Kind::Key:
            x.key(event.key);
            break;
        case Kind::Letters:
            x.type(event.letters);
            break;
        case Kind::WayBack:
            if (event.key) {
                x.key(XK_Escape);
            } else if (auto shown = front()) {
                if (auto back = walkpart::backControl(*shown); back && back->window() && !back->isHidden())
                    click(middle(*back));
            }
            break;
        }
        pause(0.03);
    }

    // Deep in the home's stack, or long on one screen, a reader finds the way back: Escape, or
    // the back arrow every other time.
    bool wantsWayBack(size_t& sameFor, const void*& last)
    {
        const void* now = front().get();
        sameFor = now == last ? sameFor + 1 : 0;
        last = now;
        return navigation->viewControllers().size() > 6 || (now != home.get() && sameFor > 120);
    }
};

TEST_F(ExerciserWindowTest, RandomTapsDragsWheelTurnsAndKeysLeaveTheWindowAnswering)
{
    const uint64_t seed = fromEnvironment("FERROVAL_EXERCISE_SEED", 20261217);
    const uint64_t count = fromEnvironment("FERROVAL_EXERCISE_EVENTS", 1000);
    constexpr uint64_t kFullCheckEvery = 250;
    std::fprintf(stderr, "exerciser: seed %llu, %llu events (FERROVAL_EXERCISE_SEED, FERROVAL_EXERCISE_EVENTS)\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(count));

    ExerciseEvents events(seed, walk->app()->window()->bounds().size);
    std::deque<std::string> recent;
    const auto context = [&](uint64_t index, const std::string& what) {
        std::string text = "seed " + std::to_string(seed) + ", event " + std::to_string(index) + ": " + what + " (on " + frontName() + ")";
        text += "; the events before it, oldest first:";
        for (const auto& line : recent)
            text += "\n    " + line;
        return text;
    };
    size_t sameFor = 0;
    const void* last = nullptr;
    uint64_t wayBacks = 0;
    // The screens the events left in front, and how often: what the seed reached.
    std::map<std::string, uint64_t> visits;
    for (uint64_t index = 1; index <= count; ++index) {
        ExerciseEvent event = events.next();
        // The way back replaces the drawn event; the sequence of drawn events stays the seed's.
        if (wantsWayBack(sameFor, last)) {
            event = ExerciseEvent { .kind = ExerciseEvent::Kind::WayBack, .key = ++wayBacks % 2 ? XK_Escape : 0ul };
            sameFor = 0;
        }
        const std::string what = event.describe();
        readerchecks::DoingNote::set("exerciser: " + context(index, what), false);
        act(event);

        std::string why;
        if (!frontTakesTouch(why)) {
            ADD_FAILURE() << context(index, what) << "\n" << why;
            return;
        }
        if (index % kFullCheckEvery == 0 || index == count) {
            readerchecks::DoingNote::set("exerciser: checking the window answers after " + context(index, what), false);
            if (!answers(why)) {
                ADD_FAILURE() << context(index, what) << "\n" << why;
                return;
            }
            std::fprintf(stderr, "exerciser: %llu events, the window answers\n", static_cast<unsigned long long>(index));
        }
        ++visits[frontName()];
        recent.push_back(std::to_string(index) + ": " + what);
        if (recent.size() > 12)
            recent.pop_front();
    }
    std::string reached;
    for (const auto& [screen, times] : visits)
        reached += (reached.empty() ? "" : ", ") + screen + " " + std::to_string(times);
    std::fprintf(stderr, "exerciser: the screens in front after each event: %s\n", reached.c_str());
}

}
