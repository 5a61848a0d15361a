/*
 * Arranges a background, a text field and a cancel button, and passes what the two controls report
 * on to the bar's delegate. The events go through a shared Bridge that points back to the bar
 * until the destructor clears the pointer. Showing or hiding the button asks for a new layout, in
 * which layoutSubviews divides the width between field and button.
 */
#include "platform/ui/SearchBar.h"

#include "platform/base/ProcessContext.h"

namespace ui {

namespace {
constexpr double margin = 8;
constexpr double fieldHeight = 28;
constexpr double cancelWidth = 60;
}

// Turns the field's delegate calls and the cancel button's action into the bar's delegate
// calls. The bar clears `bar` when it goes, so that a field kept alive elsewhere reaches nothing.
class SearchBar::Bridge : public TextFieldDelegate {
public:
    SearchBar* bar { nullptr };

    // A delegate returned from here also means that `bar` is set, so the callers use `*bar`
    // without a check of their own.
    std::shared_ptr<SearchBarDelegate> delegate() const { return bar ? bar->m_delegate.lock() : nullptr; }
    bool textFieldShouldBeginEditing(TextField&) override
    {
        auto d = delegate();
        // Without a delegate editing may begin, and textFieldShouldEndEditing likewise lets it
        // end.
        return !d || d->searchBarShouldBeginEditing(*bar);
    }
    void textFieldDidBeginEditing(TextField&) override
    {
        if (auto d = delegate())
            d->searchBarTextDidBeginEditing(*bar);
    }
    bool textFieldShouldEndEditing(TextField&) override
    {
        auto d = delegate();
        return !d || d->searchBarShouldEndEditing(*bar);
    }
    void textFieldDidEndEditing(TextField&) override
    {
        if (auto d = delegate())
            d->searchBarTextDidEndEditing(*bar);
    }
    bool textFieldShouldReturn(TextField&) override
    {
        if (auto d = delegate())
            d->searchBarSearchButtonClicked(*bar);
        return false; // the search key does not end editing by itself
    }
    void textChanged()
    {
        if (auto d = delegate())
            d->searchBarTextDidChange(*bar, bar->text());
    }
    void cancelClicked()
    {
        if (auto d = delegate())
            d->searchBarCancelButtonClicked(*bar);
    }
};

SearchBar::CancelButtonAppearance& SearchBar::cancelButtonAppearance()
{
    return base::ProcessContext::current().service<CancelButtonAppearance>();
}

SearchBar::SearchBar()
    : SearchBar(Rect(0, 0, 320, barHeight))
{
}

SearchBar::SearchBar(Rect frame)
    : View(frame)
    , m_bridge(std::make_shared<Bridge>())
    , m_background(std::make_shared<ImageView>())
    , m_field(std::make_shared<TextField>())
    , m_cancelButton(std::make_shared<Button>())
{
    m_bridge->bar = this;
    m_background->setBackgroundColor(Color::fromRGB255(201, 201, 206));
    m_background->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_field->setBorderStyle(TextBorderStyle::RoundedRect);
    m_field->setBackgroundColor(Color::whiteColor());
    m_field->traits().returnKeyType = ReturnKeyType::Search;
    m_field->setDelegate(m_bridge);
    // The controls are shared and may outlive the bar, so their actions hold the bridge weakly and
    // do nothing once it has gone.
    std::weak_ptr<Bridge> bridge = m_bridge;
    m_field->addTarget(m_bridge.get(), ControlEvent::EditingChanged, [bridge] {
        if (auto b = bridge.lock())
            b->textChanged();
    });
    // The platform speaks the app's language.
    m_cancelButton->setTitle(cancelTitle);
    m_cancelButton->setHidden(true);
    // Read during construction alone, so the appearance has to be set before a bar is made;
    // existing bars do not pick up a change. Unset values leave the button as it was.
    const auto& appearance = cancelButtonAppearance();
    if (appearance.titleColor)
        m_cancelButton->setTitleColor(*appearance.titleColor, ControlStateNormal);
    if (appearance.titleShadowOffset)
        m_cancelButton->titleLabel()->setShadowOffset(*appearance.titleShadowOffset);
    m_cancelButton->addTarget(m_bridge.get(), ControlEvent::TouchUpInside, [bridge] {
        if (auto b = bridge.lock())
            b->cancelClicked();
    });
    // Added first so that it lies behind the field and the button.
    addSubview(m_background);
    addSubview(m_field);
    addSubview(m_cancelButton);
    // Gives the subviews their frames without waiting for a layout pass. Called from a
    // constructor, this runs the bar's own version even for a subclass.
    layoutSubviews();
}

SearchBar::~SearchBar()
{
    m_bridge->bar = nullptr;
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    m_showsCancelButton = shows;
    m_cancelButton->setHidden(!shows);
    setNeedsLayout();
}

Size SearchBar::sizeThatFits(Size) const
{
    // The offered size is ignored: the bar keeps its width and asks for its fixed height.
    return { bounds().width(), barHeight };
}

void SearchBar::layoutSubviews()
{
    Rect b = bounds();
    m_background->setFrame(b);
    double cancel = m_showsCancelButton ? cancelWidth : 0;
    // In a bar 320 wide with the cancel button, the field runs from 8 to 252 and the button starts
    // at 260; without the button the field is 304 wide. The lower limit of 0 keeps a very narrow
    // bar from giving the field a negative width.
    m_field->setFrame({ b.minX() + margin, b.midY() - fieldHeight / 2, std::max(0.0, b.width() - 2 * margin - cancel), fieldHeight });
    m_cancelButton->setFrame({ b.maxX() - cancel, b.minY(), cancel, b.height() });
}

}
