// Text labels: text drawn in a font at a size, colour and alignment inside the label's
// rectangle, with word wrap or overflow and rich-text tags (see RichText.h). A graphic
// component; glyphs come from atlases baked with stb_truetype at the size the label shows
// on screen (Font.h), which the label points into. The layout is kept until the text, a
// setting, the rectangle's size or the screen scale changes; labels that changed are laid
// out again in step 10 (RefreshChanged), or when drawn or asked for their layout.
//
// Scene file: {"type": "Engine.TextLabel", "text": "<b>Score</b> 100", "fontSize": 40,
//              "alignment": "MiddleCenter", "color": "#FFFFFF"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

enum class FontStyle { Normal, Bold };

class TextLabel : public Graphic {
public:
    TextLabel();

    // --- text and settings ----------------------------------------------------------------
    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    const std::string& FontName() const { return _font.name; }
    // Throws std::runtime_error naming the font when it cannot be found.
    void SetFont(std::string_view name);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalOverflow GetHorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow overflow);
    VerticalOverflow GetVerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalOverflow overflow);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool IsRichText() const { return _richText; }
    void SetRichText(bool rich);

    // --- layout results (laid out first when out of date) ---------------------------------
    // The text's extent: its widest line and the height of all its lines.
    glm::vec2 PreferredSize();
    int LineCount();
    int VisibleLineCount();
    const TextLayoutResult& Layout();

    // --- canvas side ----------------------------------------------------------------------
    // Lays out again when something changed; pixelScale is screen pixels per UI unit and
    // `area` the label's rectangle.
    void Refresh(float pixelScale, const Rect& area);
    void Draw(UiBatch& batch, const UiDrawContext& context) override;
    void OnRectResized() override { MarkDirty(); }
    // Marks the label for a new layout (a new screen scale).
    void MarkDirty();
    // Step 10: lays out the current world's active labels that changed since the last call.
    static void RefreshChanged();

    static void Register(TypeRegistry& registry);

protected:
    void Awake() override { MarkDirty(); }
    // Out of date while inactive: laid out in step 10 rather than first when drawn, as every
    // label shown is, headless too (the build cooks the glyphs a headless race lays out).
    void OnEnable() override {
        if (_dirty) MarkDirty();
    }

private:
    FontFace* Face();
    // Room for a quad per byte of the text: made as the scene sets the text, so that a label
    // first shown mid-race lays out without growing its list.
    void MakeLayoutRoom() {
        if (_layout.quads.capacity() < _text.size()) _layout.quads.reserve(_text.size());
    }

    std::string _text;
    FontRef _font;
    int _fontSize = 32;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalOverflow _horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow _verticalOverflow = VerticalOverflow::Truncate;
    float _lineSpacing = 1.0f;
    bool _richText = true;

    // The layout and what it was made for.
    bool _dirty = true;
    bool _queued = false;  // in the list of labels to lay out in step 10
    bool _fontReported = false;
    Rect _laidOutArea;
    int _laidOutBake = 0;
    float _pixelScale = 1.0f;
    std::vector<TextStyle> _styles;  // the quads' styles, for drawing
    TextLayoutResult _layout;
};

template <>
struct EnumNames<FontStyle> {
    static constexpr std::pair<FontStyle, const char*> values[] = {{FontStyle::Normal, "Normal"},
                                                                   {FontStyle::Bold, "Bold"}};
};

}  // namespace Engine
