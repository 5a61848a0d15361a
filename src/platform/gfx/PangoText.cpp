#include "platform/gfx/PangoText.h"

#include "platform/base/Paths.h"
#include "platform/base/Text.h"
#include "platform/gfx/TextPrefix.h"

#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ui {

namespace {

std::string fontsConfPath()
{
    if (auto path = base::Paths::resource("fonts", "conf"))
        return path->string();
    return std::string(FERROVAL_RESOURCES_DIR) + "/fonts.conf";
}

// The text Pango lays out. Pango ends a text at its first NUL, so NULs are left out: they take
// no room, as in the deterministic measurer, and what follows them still shows; so are extending
// characters past TextPrefix::kMostExtending in a row. Pango takes only valid UTF-8; anything else
// is read the way base::Text reads it.
std::string layoutUtf8(std::string_view text)
{
    std::string valid(text);
    if (!g_utf8_validate(valid.data(), gssize(valid.size()), nullptr))
        valid = base::Text::fromUtf16(base::Text::toUtf16(valid));
    std::string laid;
    laid.reserve(valid.size());
    TextPrefix::ExtendingRun run;
    for (const char* p = valid.data(); p < valid.data() + valid.size(); p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (c != 0 && !run.isExcess(c))
            laid.append(p, size_t(g_utf8_next_char(p) - p));
    }
    return laid;
}

int pangoWidth(double width)
{
    if (!(width > 0) || !std::isfinite(width) || width * PANGO_SCALE >= double(INT_MAX))
        return -1;
    return int(std::lround(width * PANGO_SCALE));
}

void applyAlignment(PangoLayout* layout, TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case TextAlignment::Right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    case TextAlignment::Justified:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        pango_layout_set_justify(layout, TRUE);
        break;
    case TextAlignment::Left:
    case TextAlignment::Natural:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        break;
    }
}

void addAttribute(PangoAttrList* list, PangoAttribute* attribute, size_t start, size_t end)
{
    attribute->start_index = guint(start);
    attribute->end_index = guint(end);
    pango_attr_list_insert(list, attribute);
}

guint16 colorComponent(double value)
{
    return guint16(std::lround(std::clamp(value, 0.0, 1.0) * 65535));
}

// A line is as high as the platform's text system makes it for the font: 1.2 times its size (the
// pinned CJK faces would make it nearly 1.45 times); Pango shares the difference between above
// and below the glyphs.
PangoAttribute* lineHeightOf(const Font& font)
{
    return pango_attr_line_height_new_absolute(int(std::lround(PangoText::lineHeightFactor * std::max(font.size, 0.0) * PANGO_SCALE)));
}

// Pango draws a hyphen where it breaks a line inside a word; the text holds none there (an
// address or a long run of letters), so none is drawn.
PangoAttribute* noInsertedHyphens()
{
    return pango_attr_insert_hyphens_new(FALSE);
}

bool isLineEnd(gunichar c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps the patterns it hands to Pango's font caches behind encoded offsets that the
// leak checker cannot follow; they live as long as the font map, that is the whole process. The
// desktop window's SDL keeps a session-bus connection (libdbus) for the life of the process too.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

namespace {

// The fontconfig configuration of the pinned faces, made once; null when fonts.conf cannot be read
// or names no font, in which case fontconfig's own configuration serves.
FcConfig* pinnedConfig()
{
    static FcConfig* pinned = [] {
        FcConfig* config = FcConfigCreate();
        std::string path = fontsConfPath();
        bool loaded = FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse)
            && FcConfigBuildFonts(config);
        FcFontSet* fonts = loaded ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
        if (!fonts || fonts->nfont == 0) {
            FcConfigDestroy(config);
            return static_cast<FcConfig*>(nullptr);
        }
        // Made the process's own configuration before a font map starts fontconfig on its
        // thread, which then finds one instead of reading every system configuration file.
        FcConfigSetCurrent(config); // takes its own reference, kept for the process
        FcConfigDestroy(config);
        return config;
    }();
    return pinned;
}

// The font map text is laid out with now, and the measurers' context on it; null until the
// first use and after releaseFonts.
PangoFontMap* g_fontMap = nullptr;
PangoContext* g_measuringContext = nullptr;
// How many contexts made on the current map are alive (a layout keeps its context). Shared with
// each context, which counts itself out when it goes, whichever map is current by then.
std::shared_ptr<std::atomic<int>> g_contextsOnMap;
uint64_t g_fontGeneration = 0;

// The font holders alive, which a release empties of their Pango objects. Kept for the whole
// process, as a holder may go in a static's destructor after this file's statics went.
std::unordered_set<PangoText::FontHolder*>& fontHolders()
{
    static auto* holders = new std::unordered_set<PangoText::FontHolder*>;
    return *holders;
}

// The Cairo font faces of every font a font map made, each with a reference of this file's. Cairo
// shares one FreeType font face between the fonts of every map made from the same file, and does
// not guard its end against a font being made from it at that moment: a face ending on another
// thread than the one text is laid out on can hand a new font a face being freed. With the
// reference kept, whatever thread ends a font, a scaled font or a map, no face can end there; a
// face is let go here, on the main thread, once this reference is the last (see letGoOfUnusedFaces).
std::vector<cairo_font_face_t*>& pinnedFaces()
{
    static auto* faces = new std::vector<cairo_font_face_t*>;
    return *faces;
}

void pinFaceOf(PangoFont* font)
{
    if (!font || !PANGO_IS_CAIRO_FONT(font))
        return;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    cairo_font_face_t* face = scaled ? cairo_scaled_font_get_font_face(scaled) : nullptr;
    if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
        return;
    auto& faces = pinnedFaces();
    if (std::find(faces.begin(), faces.end(), face) == faces.end())
        faces.push_back(cairo_font_face_reference(face));
}

// Ends the faces nothing but this file holds any longer: no scaled font is left of them, anywhere.
void letGoOfUnusedFaces()
{
    auto& faces = pinnedFaces();
    std::erase_if(faces, [](cairo_font_face_t* face) {
        if (cairo_font_face_get_reference_count(face) != 1)
            return false;
        cairo_font_face_destroy(face);
        return true;
    });
}

// Our font map: Pango's, with the faces of the fonts it makes pinned as it makes them. Pango makes
// the fonts of a fontset one at a time as text needs them; all of them are made when the fontset
// is, so that none is made unseen.
PangoFontset* (*g_parentLoadFontset)(PangoFontMap*, PangoContext*, const PangoFontDescription*, PangoLanguage*) = nullptr;
PangoFont* (*g_parentLoadFont)(PangoFontMap*, PangoContext*, const PangoFontDescription*) = nullptr;

PangoFontset* loadFontsetPinningFaces(PangoFontMap* map, PangoContext* context, const PangoFontDescription* description,
    PangoLanguage* language)
{
    PangoFontset* fontset = g_parentLoadFontset(map, context, description, language);
    static const GQuark pinned = g_quark_from_static_string("ferroval-faces-pinned");
    if (fontset && !g_object_get_qdata(G_OBJECT(fontset), pinned)) {
        g_object_set_qdata(G_OBJECT(fontset), pinned, GINT_TO_POINTER(1));
        pango_fontset_foreach(fontset, [](PangoFontset*, PangoFont* font, gpointer) {
            pinFaceOf(font);
            return gboolean(FALSE);
        }, nullptr);
    }
    return fontset;
}

PangoFont* loadFontPinningFace(PangoFontMap* map, PangoContext* context, const PangoFontDescription* description)
{
    PangoFont* font = g_parentLoadFont(map, context, description);
    pinFaceOf(font);
    return font;
}

GType pinningFontMapType()
{
    static const GType type = [] {
        // Pango's Cairo font map of FreeType fonts, whose type it does not name.
        PangoFontMap* pangos = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        const GType parent = G_OBJECT_TYPE(pangos);
        g_object_unref(pangos);
        GTypeQuery query;
        g_type_query(parent, &query);
        GTypeInfo info {};
        info.class_size = guint16(query.class_size);
        info.instance_size = guint16(query.instance_size);
        info.class_init = [](gpointer klass, gpointer) {
            auto* mapClass = PANGO_FONT_MAP_CLASS(klass);
            g_parentLoadFontset = mapClass->load_fontset;
            g_parentLoadFont = mapClass->load_font;
            mapClass->load_fontset = loadFontsetPinningFaces;
            mapClass->load_font = loadFontPinningFace;
        };
        return g_type_register_static(parent, "FerrovalFontMap", &info, GTypeFlags(0));
    }();
    return type;
}

// A font map a release let go of, kept until this file holds its last reference, and the count
// of contexts alive on it.
struct RetiredMap {
    PangoFontMap* map;
    std::shared_ptr<std::atomic<int>> contexts; // alive on it
};

std::vector<RetiredMap>& retiredMaps()
{
    static auto* maps = new std::vector<RetiredMap>;
    return *maps;
}

// Takes the retired maps that nothing else holds any longer into `taken`. A map that a context
// still holds waits for a later release. True when no map is left that only something else
// holds: Pango matches a new font description on threads of its own, each holding the map until
// it ends (moments); the caller waits for them a few turns rather than letting one of them end the map.
bool takeRetiredMaps(std::vector<PangoFontMap*>& taken)
{
    auto& maps = retiredMaps();
    bool othersHold = false;
    for (auto it = maps.begin(); it != maps.end();) {
        if (g_atomic_int_get(&G_OBJECT(it->map)->ref_count) == 1) {
            taken.push_back(it->map);
            it = maps.erase(it);
            continue;
        }
        if (it->contexts->load() == 0)
            othersHold = true;
        ++it;
    }
    return !othersHold;
}

// What a release does after its first part. On the main thread, the retired maps are taken once
// Pango's threads let go of them. Elsewhere, the maps are finalized with their fonts, and the
// scaled fonts no one holds are pushed out of Cairo's list of recent ones, their glyphs with them:
// tens of milliseconds for a long reading session, and safe off the main thread since every face
// is pinned. Back on the main thread, the faces left unused end.
class FontRelease {
public:
    explicit FontRelease(std::function<void(std::function<void()>)> elsewhere)
        : m_started(Clock::now())
        , m_elsewhere(std::move(elsewhere))
        , m_work(std::make_shared<Work>())
    {
    }

    bool step(double budgetSeconds)
    {
        if (!m_handedOver) {
            // A map something unforeseen keeps must not hold the rest up: it is tried again at
            // the next release.
            if (!takeRetiredMaps(m_work->maps) && Clock::now() - m_started < kWaitForPangoThreads)
                return true;
            m_handedOver = true;
            m_elsewhere([work = m_work] { work->run(); });
        }
        if (!m_work->waitUntilDone(budgetSeconds))
            return true;
        letGoOfUnusedFaces();
        return false;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kWaitForPangoThreads = std::chrono::seconds(2);

    struct Work {
        std::vector<PangoFontMap*> maps;
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;

        // Work dropped without running lets its maps go where it is dropped.
        ~Work()
        {
            for (PangoFontMap* map : maps)
                g_object_unref(map);
        }
        void run()
        {
            for (PangoFontMap* map : std::exchange(maps, {}))
                g_object_unref(map);
            // Cairo keeps the last 256 scaled fonts nobody holds, with every glyph drawn in them,
            // in case they are asked for again, and holds the one made last. Scaled fonts of a
            // face that draws nothing take their places, one at a time, so that those go, and
            // their glyphs with them.
            cairo_font_face_t* face = cairo_user_font_face_create();
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_matrix_t identity;
            cairo_matrix_init_identity(&identity);
            for (int pushed = 0; pushed < kHoldovers; ++pushed) {
                cairo_matrix_t size;
                cairo_matrix_init_scale(&size, pushed + 1, pushed + 1);
                cairo_scaled_font_destroy(cairo_scaled_font_create(face, &size, &identity, options));
            }
            cairo_font_options_destroy(options);
            cairo_font_face_destroy(face);
            std::lock_guard lock(mutex);
            done = true;
            changed.notify_all();
        }
        bool waitUntilDone(double seconds)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)), [this] { return done; });
        }
    };
    static constexpr int kHoldovers = 256 + 2;

    Clock::time_point m_started;
    std::function<void(std::function<void()>)> m_elsewhere;
    std::shared_ptr<Work> m_work;
    bool m_handedOver = false;
};

}

PangoFontMap* PangoText::fontMap()
{
    if (!g_fontMap) {
        FcConfig* config = pinnedConfig();
        g_fontMap = PANGO_FONT_MAP(g_object_new(pinningFontMapType(), nullptr));
        g_contextsOnMap = std::make_shared<std::atomic<int>>(0);
        if (config && PANGO_IS_FC_FONT_MAP(g_fontMap))
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(g_fontMap), config); // takes its own reference
    }
    return g_fontMap;
}

PangoContext* PangoText::measuringContext()
{
    if (!g_measuringContext)
        g_measuringContext = createContext().release();
    return g_measuringContext;
}

uint64_t PangoText::fontGeneration()
{
    return g_fontGeneration;
}

PangoText::FontHolder::FontHolder()
{
    fontHolders().insert(this);
}

PangoText::FontHolder::~FontHolder()
{
    fontHolders().erase(this);
}

void PangoText::releaseFonts()
{
    auto rest = releaseFontsLater([](std::function<void()> work) { work(); });
    // Pango's threads let go of the map within moments (the step gives up waiting after a while).
    while (rest(1.0))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::function<bool(double)> PangoText::releaseFontsLater(std::function<void(std::function<void()>)> elsewhere)
{
    ++g_fontGeneration;
    for (FontHolder* holder : fontHolders())
        holder->letGoOfFonts();
    if (g_measuringContext)
        g_object_unref(g_measuringContext);
    g_measuringContext = nullptr;
    if (g_fontMap)
        retiredMaps().push_back({ std::exchange(g_fontMap, nullptr), std::move(g_contextsOnMap) });
    g_contextsOnMap.reset();
    auto release = std::make_shared<FontRelease>(std::move(elsewhere));
    return [release](double budgetSeconds) { return release->step(budgetSeconds); };
}

GObjectPtr<PangoContext> PangoText::createContext()
{
    PangoContext* context = pango_font_map_create_context(fontMap());
    g_contextsOnMap->fetch_add(1);
    g_object_weak_ref(G_OBJECT(context), [](gpointer data, GObject*) {
        auto* contexts = static_cast<std::shared_ptr<std::atomic<int>>*>(data);
        (*contexts)->fetch_sub(1);
        delete contexts;
    }, new std::shared_ptr<std::atomic<int>>(g_contextsOnMap));
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
    return GObjectPtr<PangoContext>(context);
}

FontDescriptionPtr PangoText::fontDescription(const Font& font)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.installedFamily().c_str());
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, std::max(font.size, 0.0) * PANGO_SCALE);
    return FontDescriptionPtr(description);
}

GObjectPtr<PangoLayout> PangoText::layoutText(PangoContext* context, std::string_view text, const Font& font,
    double width, TextAlignment alignment)
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, fontDescription(font).get());
    std::string laid = layoutUtf8(text);
    pango_layout_set_text(layout, laid.data(), int(laid.size()));
    pango_layout_set_width(layout, pangoWidth(width));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    applyAlignment(layout, alignment);
    PangoAttrList* attributes = pango_attr_list_new();
    addAttribute(attributes, lineHeightOf(font), 0, PANGO_ATTR_INDEX_TO_TEXT_END);
    addAttribute(attributes, noInsertedHyphens(), 0, PANGO_ATTR_INDEX_TO_TEXT_END);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    return GObjectPtr<PangoLayout>(layout);
}

std::vector<PangoText::Paragraph> PangoText::layoutParagraphs(PangoContext* context, const AttributedString& text, double width)
{
    // The text without its NULs and excess extending characters (see layoutUtf8), the byte
    // offset in it of every unit boundary (a unit inside a surrogate pair maps to its character, a
    // character left out to what follows it), and the
    // unit of the character at each of its bytes.
    const std::string& source = text.string(); // always valid UTF-8
    std::string utf8;
    utf8.reserve(source.size());
    std::vector<size_t> byteAt(text.length() + 1);
    std::vector<size_t> unitOfByte;
    unitOfByte.reserve(source.size());
    struct LineBreak {
        size_t unit;
        size_t units;
    };
    std::vector<LineBreak> breaks;
    TextPrefix::ExtendingRun extending;
    size_t unit = 0;
    for (const char* p = source.data(); p < source.data() + source.size(); p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        size_t units = c >= 0x10000 ? 2 : 1;
        for (size_t k = 0; k < units && unit + k < byteAt.size(); ++k)
            byteAt[unit + k] = utf8.size();
        if (isLineEnd(c)) {
            if (c == '\n' && !breaks.empty() && breaks.back().unit + breaks.back().units == unit && utf8[byteAt[breaks.back().unit]] == '\r')
                ++breaks.back().units; // "\r\n" ends one line
            else
                breaks.push_back({ unit, units });
        }
        if (c != 0 && !extending.isExcess(c)) {
            utf8.append(p, size_t(g_utf8_next_char(p) - p));
            unitOfByte.resize(utf8.size(), unit);
        }
        unit += units;
    }
    for (size_t k = std::min(unit, byteAt.size()); k < byteAt.size(); ++k)
        byteAt[k] = utf8.size();

    std::vector<Paragraph> paragraphs;
    double y = 0;
    double previousSpacing = 0;
    size_t start = 0;
    for (size_t b = 0; b <= breaks.size(); ++b) {
        size_t end = b < breaks.size() ? breaks[b].unit : text.length();
        // An empty paragraph takes the attributes of its line end (of the text's end when last).
        TextAttributes first = text.attributesAt(start);
        ParagraphStyle style = first.paragraphStyle.value_or(ParagraphStyle {});
        Font font = first.font.value_or(AttributedString::defaultFont());

        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, fontDescription(font).get());
        size_t startByte = byteAt[start];
        size_t endByte = byteAt[end];
        pango_layout_set_text(layout, utf8.data() + startByte, int(endByte - startByte));
        pango_layout_set_width(layout, pangoWidth(width));
        pango_layout_set_wrap(layout, style.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        pango_layout_set_spacing(layout, int(std::lround(style.lineSpacing * PANGO_SCALE)));
        pango_layout_set_indent(layout, int(std::lround(style.firstLineHeadIndent * PANGO_SCALE)));
        applyAlignment(layout, style.alignment);

        PangoAttrList* attributes = pango_attr_list_new();
        addAttribute(attributes, lineHeightOf(font), 0, PANGO_ATTR_INDEX_TO_TEXT_END);
        addAttribute(attributes, noInsertedHyphens(), 0, PANGO_ATTR_INDEX_TO_TEXT_END);
        for (const auto& run : text.runs()) {
            size_t runStart = std::max(run.range.location, start);
            size_t runEnd = std::min(run.range.location + run.range.length, end);
            if (runStart >= runEnd)
                continue;
            size_t from = byteAt[runStart] - startByte;
            size_t to = byteAt[runEnd] - startByte;
            const TextAttributes& a = run.attributes;
            if (a.font) {
                addAttribute(attributes, pango_attr_font_desc_new(fontDescription(*a.font).get()), from, to);
                addAttribute(attributes, lineHeightOf(*a.font), from, to);
            }
            if (a.foregroundColor) {
                const Color& color = *a.foregroundColor;
                addAttribute(attributes, pango_attr_foreground_new(colorComponent(color.red), colorComponent(color.green), colorComponent(color.blue)), from, to);
                addAttribute(attributes, pango_attr_foreground_alpha_new(std::max<guint16>(1, colorComponent(color.alpha))), from, to);
            }
            if (a.kern && *a.kern != 0)
                addAttribute(attributes, pango_attr_letter_spacing_new(int(std::lround(*a.kern * PANGO_SCALE))), from, to);
        }
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);

        if (b > 0)
            y += previousSpacing;
        double height = layoutHeight(layout);
        std::vector<size_t> unitAtByte(unitOfByte.begin() + std::ptrdiff_t(startByte), unitOfByte.begin() + std::ptrdiff_t(endByte));
        unitAtByte.push_back(end);
        paragraphs.push_back({ GObjectPtr<PangoLayout>(layout), y, height, start, std::move(unitAtByte) });
        y += height;
        previousSpacing = style.paragraphSpacing;
        if (b < breaks.size())
            start = breaks[b].unit + breaks[b].units;
    }
    return paragraphs;
}

double PangoText::layoutWidth(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return double(logical.width) / PANGO_SCALE;
}

double PangoText::layoutHeight(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return double(logical.height) / PANGO_SCALE;
}

}
