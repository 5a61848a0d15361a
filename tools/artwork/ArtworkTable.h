#pragma once

// The app's own pictures, one row per name that the screens ask `ui::Image::named` for: its
// size in points, how it is drawn, its colours and what it shows. The artwork tool draws every
// row at two pixels per point; the tests read the same rows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artwork {

// 8 bits per channel; alpha 255 is opaque.
struct Rgba {
    uint8_t r { 0 };
    uint8_t g { 0 };
    uint8_t b { 0 };
    uint8_t a { 255 };
};

// The app's colours.
inline constexpr Rgba Red { 212, 44, 44 };
inline constexpr Rgba Blue { 4, 62, 136 };
inline constexpr Rgba Ink { 82, 82, 82 };      // icons on light grounds
inline constexpr Rgba Muted { 169, 169, 169 }; // small indicators beside grey counts
inline constexpr Rgba Line { 221, 221, 221 };  // hairlines and disabled parts
inline constexpr Rgba BarGround { 250, 248, 251 };
inline constexpr Rgba White { 255, 255, 255 };
inline constexpr Rgba Black { 0, 0, 0 };
inline constexpr Rgba None { 0, 0, 0, 0 };

// Line drawings on a 24-unit grid, stroked 2 units wide; the "Filled" ones are filled.
enum class Glyph {
    None,
    Back,
    ChevronRight,
    ChevronUp,
    Menu,
    Newspaper,
    Trash,
    Star,
    StarFilled,
    ThumbUp,
    ThumbUpFilled,
    ThumbDown,
    Gear,
    Plus,
    Minus,
    Close,
    Tick,
    Comment,
    CommentFilled,
    CommentPair,
    Question,
    Share,
    Download,
    Clock,
    Calendar,
    Pin,
    Play,
    Pause,
    Expand,
    Shrink,
    Camera,
    Picture,
    Pen,
    Hash,
    House,
    Bell,
    BellOff,
    Moon,
    Sun,
    Heart,
    Info,
    Grid,
    PersonPlus,
    Friends,
    Link,
    Refresh,
    Globe,
    Envelope,
    Message,
    Megaphone,
    Broadcast,
    QrCode,
    List,
    Ballot,
    Phone,
};

// How a row is drawn.
enum class Art {
    Glyph,        // the glyph in `ink` on a clear ground
    GlyphOnDisc,  // the glyph in `ink` on a disc of `ground` filling the picture
    GlyphInRing,  // the glyph and a ring round it, both in `ink`
    GlyphOnFill,  // the glyph in `ink` on `ground` filling the picture, a hairline on top
    Fill,         // `ground` only
    Bar,          // `ground` with a hairline of `ink` along the bottom
    FadeDown,     // `ink` from clear at the top to its alpha at the bottom
    FadeRight,    // `ink` from clear at the left to its alpha at the right
    Gradient,     // `ground` at the top darkening a little towards the bottom
    Logo,         // the mark and `text` in `ink`
    AppIcon,      // the mark in white on a rounded square of `ground`
    Pill,         // `text` in `ink` on a rounded bar of `ground`
    GuidePage,    // a first-run page: the glyph large, `text` below, on a clear ground
    GuideGround,  // the soft ground behind the first-run pages
    PinchGuide,   // two fingers spreading apart and `text`, white on clear
    SwitchOn,     // a switch, on: knob right, track in `ink`
    SwitchOff,    // a switch, off: knob left, track in `ink`
    GlassTop,     // a row of dark glass, rounded at the top
    GlassMiddle,  // a row of dark glass
    GlassBottom,  // a row of dark glass, rounded at the bottom
    Knob,         // a slider's thumb: a white disc with a dot of `ink`
    Dot,          // a disc of `ink`
    RingDot,      // a disc of `ink` in a white ring
    Track,        // a slider's track, a bar of `ink`
    RadioOn,      // a chosen round option in `ink`
    RadioOff,     // an unchosen round option in `ink`
    CheckOff,     // an unticked round box: a white ring on a dim disc
    Placeholder,  // a picture still loading: the mark in grey on light grey
    Avatar,       // a reader without a portrait
    AddTile,      // a dashed rounded box with a plus, in `ink`
    Spinner,      // the loading ring in `ink`
    PullArrow,    // the pull-to-refresh arrow, pointing down, in `ink`
    Nobody,       // the empty-list figure in `ink`
    ProgressStrip, // a bar of `ink` fading out at both ends
    Header,       // the person centre's header: `ground` with soft circles
    VoteBarLeft,  // the left side's bar of a two-sided vote, slanted at its right end
    VoteBarRight, // the right side's bar, slanted at its left end
    QrCard,       // a square code on a white card with `text` below
    Tile,         // a rounded square of `ground` edged with `ink`
};

struct Entry {
    std::string name;
    double width { 0 };  // points
    double height { 0 }; // points
    Art art { Art::Glyph };
    Glyph glyph { Glyph::None };
    Rgba ink;
    Rgba ground { None };
    double glyphSide { 0 }; // the glyph's box in points; 0 for the picture's shorter side
    std::string text;       // words drawn in the picture
    std::string shows;      // what the picture is for
    std::string area;       // the part of the app that shows it
};

// Every row, grouped by area.
const std::vector<Entry>& table();
// The row of the name, or null.
const Entry* find(std::string_view name);
// The file the artwork tool writes for the name: "<name>@2x.png", where a name ending in ".png"
// loses that ending first ("check_ok.png" -> "check_ok@2x.png").
std::string fileName(std::string_view name);

}
