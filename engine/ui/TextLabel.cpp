#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace Engine {
namespace {
// The current world's labels that changed since the last step 10.
struct ChangedLabels {
    ChangedLabels() { handles.reserve(64); }  // room for a screen shown at once
    std::vector<Handle> handles;
};
// The characters of the text being laid out: only the layout reads them, so one list serves
// every label, and a label's new, longer text does not grow a list of its own. Room for any
// text a screen shows is made once, before a text of a new length turns up mid-game.
std::vector<StyledChar>& Characters() {
    static std::vector<StyledChar> chars = [] {
        std::vector<StyledChar> room;
        room.reserve(TextRoom);
        return room;
    }();
    return chars;
}
}  // namespace

void TextLabel::Register(TypeRegistry& registry) {
    registry.Register<TextLabel>("Engine.TextLabel")
        .Base<Graphic>()
        .Field("text", &TextLabel::_text, 0, Limits::LabelTextBytes)
        .Field("font", &TextLabel::_font)
        .Field("fontSize", &TextLabel::_fontSize)
        .Field("fontStyle", &TextLabel::_fontStyle)
        .Field("alignment", &TextLabel::_alignment)
        .Field("horizontalOverflow", &TextLabel::_horizontalOverflow)
        .Field("verticalOverflow", &TextLabel::_verticalOverflow)
        .Field("lineSpacing", &TextLabel::_lineSpacing)
        .Field("richText", &TextLabel::_richText)
        .FieldsSet([](TextLabel& label) { label.MakeLayoutRoom(); });
}

// Labels are made with the scene and often first laid out mid-race, when one is shown or its
// text changes: room for a short text's layout is made now rather than then.
TextLabel::TextLabel() {
    _layout.quads.reserve(16);
    _styles.reserve(4);  // a bold heading with a coloured word takes three
}

// --- settings -------------------------------------------------------------------------------

void TextLabel::SetText(std::string_view text) {
    if (_text == text) return;
    _text = text;
    MarkDirty();
}

void TextLabel::SetFont(std::string_view name) {
    // The lookup runs before the assignment, so when it throws the label keeps its old font.
    _font = {std::string(name), &Fonts::Get(name)};
    _fontReported = false;
    MarkDirty();
}

void TextLabel::SetFontSize(int size) {
    if (_fontSize == size) return;
    _fontSize = size;
    MarkDirty();
}

void TextLabel::SetFontStyle(FontStyle style) {
    if (_fontStyle == style) return;
    _fontStyle = style;
    MarkDirty();
}

void TextLabel::SetAlignment(TextAnchor alignment) {
    if (_alignment == alignment) return;
    _alignment = alignment;
    MarkDirty();
}

void TextLabel::SetHorizontalOverflow(HorizontalOverflow overflow) {
    if (_horizontalOverflow == overflow) return;
    _horizontalOverflow = overflow;
    MarkDirty();
}

void TextLabel::SetVerticalOverflow(VerticalOverflow overflow) {
    if (_verticalOverflow == overflow) return;
    _verticalOverflow = overflow;
    MarkDirty();
}

void TextLabel::SetLineSpacing(float spacing) {
    if (_lineSpacing == spacing) return;
    _lineSpacing = spacing;
    MarkDirty();
}

void TextLabel::SetRichText(bool rich) {
    if (_richText == rich) return;
    _richText = rich;
    MarkDirty();
}

// --- layout ---------------------------------------------------------------------------------

void TextLabel::MarkDirty() {
    _dirty = true;
    World* world = World::TryCurrent();
    if (_queued || !world) return;  // without a world, it is laid out when next drawn
    _queued = true;
    world->Part<ChangedLabels>().handles.push_back(GetHandle());
}

void TextLabel::RefreshChanged() {
    ChangedLabels* queued = World::TryCurrentPart<ChangedLabels>();
    if (!queued) return;
    std::vector<Handle>& changed = queued->handles;
    // By index: laying out never queues, but a font error's log sink might touch labels.
    for (std::size_t i = 0; i < changed.size(); ++i) {
        auto* label = static_cast<TextLabel*>(Entity::Resolve(changed[i]));
        if (!label) continue;
        label->_queued = false;
        if (label->IsActiveAndEnabled()) label->Layout();  // else when it is next drawn
    }
    changed.clear();
}

FontFace* TextLabel::Face() {
    // After one failed lookup this gives null without trying again, until SetFont resets the flag.
    if (_font.face || _fontReported) return _font.face;
    try {
        _font.face = &Fonts::Get(_font.name);
    } catch (const std::exception& e) {
        if (!_fontReported) Log::ErrorAt(&Owner(), "text label '{}': {}", Owner().Path(), e.what());
        _fontReported = true;
    }
    return _font.face;
}

void TextLabel::Refresh(float pixelScale, const Rect& area) {
    const int bake = std::clamp(static_cast<int>(std::lround(_fontSize * pixelScale)), 4, 256);
    if (!_dirty && area == _laidOutArea && bake == _laidOutBake) return;
    _pixelScale = pixelScale;
    FontFace* face = Face();
    _dirty = false;
    _laidOutArea = area;
    _laidOutBake = bake;
    if (!face) {  // reported once; the label shows nothing until it gets a font
        _layout.quads.clear();
        return;
    }
    // A quad per character at most, made room for at once rather than grown step by step.
    MakeLayoutRoom();
    std::vector<StyledChar>& chars = Characters();
    ParseRichText(_text, _richText, _fontStyle == FontStyle::Bold, chars, _styles);
    FontFace* bold = nullptr;
    for (const TextStyle& s : _styles)
        if (s.bold) {
            bold = Fonts::BoldOf(_font.name);
            break;
        }
    TextLayoutSettings settings;
    settings.fontSize = static_cast<float>(_fontSize);
    settings.bakeSize = bake;
    settings.alignment = _alignment;
    settings.horizontalOverflow = _horizontalOverflow;
    settings.verticalOverflow = _verticalOverflow;
    settings.lineSpacing = _lineSpacing;
    settings.area = area;
    LayoutText(chars, _styles, *face, bold, settings, _layout);
}

const TextLayoutResult& TextLabel::Layout() {
    const Canvas* canvas = GetCanvas();
    const UiRect* rect = GetRect();
    // Off a canvas the last known scale serves, 1 at first.
    Refresh(canvas ? canvas->PixelScale() : _pixelScale, rect ? rect->GetRect() : Rect{});
    return _layout;
}

glm::vec2 TextLabel::PreferredSize() {
    return Layout().extent;
}
int TextLabel::LineCount() {
    return Layout().lineCount;
}
int TextLabel::VisibleLineCount() {
    return Layout().visibleLines;
}

// --- drawing --------------------------------------------------------------------------------

void TextLabel::Draw(UiBatch& batch, const UiDrawContext& context) {
    Refresh(context.pixelScale, context.area);
    if (_layout.quads.empty()) return;
    const Color base = color;
    const Color tint = Tint();
    // Screen-space text that is not turned lands on whole pixels: glyphs baked at the size
    // they show stay sharp.
    const glm::mat4& m = context.localToWorld;
    // With both off-diagonal terms zero there is no turn or skew; the two scales must not be zero
    // because the snapping divides by them.
    const bool snap = context.space.IsScreenSpace() && m[0].y == 0.0f && m[1].x == 0.0f &&
                      m[0].x != 0.0f && m[1].y != 0.0f;
    for (const GlyphQuad& q : _layout.quads) {
        const TextStyle& style = _styles[q.style];
        // A tag's colour replaces the label's but keeps its fade: tag alpha 1 on a label at 0.5
        // gives 0.5, and a tint of 0.5 leaves 0.25.
        Color c = style.hasColor
                      ? Color(style.color.r, style.color.g, style.color.b, style.color.a * base.a)
                      : base;
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        if (c.a <= 0.0f) continue;
        Rect r = q.rect;
        if (snap) {
            const glm::vec2 screen(m * glm::vec4(r.x, r.y, 0.0f, 1.0f));
            // Moves the quad by the screen error taken back to local units: at scale 2, an x
            // landing on 10.6 needs 0.4 / 2 = 0.2.
            r.x += (std::round(screen.x) - screen.x) / m[0].x;
            r.y += (std::round(screen.y) - screen.y) / m[1].y;
        }
        AddQuad(batch, context, r, c, q.texture, TexelsToUv(*q.texture, q.texels));
    }
}

}  // namespace Engine
