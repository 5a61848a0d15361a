#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Watches the fonts text was laid out in: how many of their Cairo scaled fonts Cairo has finished
// with (their glyphs gone with them), and on which thread each font, its Cairo face and scaled
// font, and a font map ended. What it records outlives the watch, as a font may end later.
class FontWatch {
public:
    struct End {
        std::string what;
        std::thread::id thread;
    };

    // Watches the fonts of the layout's runs not watched yet; how many it took on.
    int watch(PangoLayout* layout)
    {
        int taken = 0;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
            if (!run)
                continue;
            PangoFont* font = run->item->analysis.font;
            cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
            if (!scaled || cairo_scaled_font_get_user_data(scaled, &scaledKey()))
                continue;
            cairo_scaled_font_set_user_data(scaled, &scaledKey(), new std::shared_ptr<State>(m_state), [](void* data) {
                auto* state = static_cast<std::shared_ptr<State>*>(data);
                (*state)->ended("scaled font", true);
                delete state;
            });
            cairo_font_face_t* face = cairo_scaled_font_get_font_face(scaled);
            if (face && !cairo_font_face_get_user_data(face, &faceKey())) {
                cairo_font_face_set_user_data(face, &faceKey(), new std::shared_ptr<State>(m_state), [](void* data) {
                    auto* state = static_cast<std::shared_ptr<State>*>(data);
                    (*state)->ended("font face", false);
                    delete state;
                });
            }
            watchObject(G_OBJECT(font), "font");
            ++taken;
        } while (pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
        m_watched += taken;
        return taken;
    }
    // Watches a font map's end.
    void watchMap(PangoFontMap* map) { watchObject(G_OBJECT(map), "font map"); }

    // The scaled fonts taken on, and how many of them Cairo finished.
    int watched() const { return m_watched; }
    int finished() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->finished;
    }
    // Everything watched that ended, in the order it ended.
    std::vector<End> ends() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->ends;
    }
    // The threads on which what ended of one kind ("font face", "scaled font", "font", "font map")
    // ended, in the order it ended.
    std::vector<std::thread::id> threadsEnding(const std::string& what) const
    {
        std::vector<std::thread::id> threads;
        for (const auto& end : ends()) {
            if (end.what == what)
                threads.push_back(end.thread);
        }
        return threads;
    }
    // What of it ended on another thread than `thread`.
    std::vector<std::string> endedElsewhere(std::thread::id thread) const
    {
        std::vector<std::string> elsewhere;
        for (const auto& end : ends()) {
            if (end.thread != thread)
                elsewhere.push_back(end.what);
        }
        return elsewhere;
    }

private:
    struct State {
        mutable std::mutex mutex;
        int finished = 0;
        std::vector<End> ends;

        void ended(const char* what, bool scaledFont)
        {
            std::lock_guard lock(mutex);
            ends.push_back({ what, std::this_thread::get_id() });
            if (scaledFont)
                ++finished;
        }
    };

    static cairo_user_data_key_t& scaledKey()
    {
        static cairo_user_data_key_t key;
        return key;
    }
    static cairo_user_data_key_t& faceKey()
    {
        static cairo_user_data_key_t key;
        return key;
    }

    void watchObject(GObject* object, const char* what)
    {
        struct Watched {
            std::shared_ptr<State> state;
            const char* what;
        };
        g_object_weak_ref(object, [](gpointer data, GObject*) {
            auto* watched = static_cast<Watched*>(data);
            watched->state->ended(watched->what, false);
            delete watched;
        }, new Watched { m_state, what });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    int m_watched = 0;
};

}
