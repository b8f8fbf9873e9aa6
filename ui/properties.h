#pragma once
// Properties given where a component is declared, so that a form's header reads like the
// description of its window:
//
//   class TVarClkSelectForm : public ui::TForm {
//     UI_FORM({.Caption = "Variable Clock Select", .ClientWidth = 344, .ClientHeight = 190});
//     UI_CONTROL(ui::TLabel, Label1, this, {.Caption = "Min", .Bounds = {24, 22, 132, 13}});
//     UI_CONTROL(ui::TRadioButton, VantorButton, &GroupBox1, {.Caption = "Vantor"});
//     UI_COMPONENT(ui::TTimer, Timer1, this, {.Enabled = false, .Interval = 100});
//   };
//
// The member's name is the component's Name. Each control kind takes the properties it has
// (its class's Properties); naming one it does not have does not compile ("could not convert
// ... to ui::NotAPropertyOfThisKind"). Designators follow the order of the fields below.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/types.h"

namespace ui {

// How a component was declared: its name, and its parent (or owner) as the declaration wrote
// it ("this", "&GroupBox1"), to name that parent when it is declared after the component.
struct Declared {
  std::string_view Name;
  std::string_view Parent;
};

// Parts that build a T in braces ({24, 22, 132, 13} for a TRect), other than one value that
// converts to T by itself.
template <class T, class... Parts>
concept BuiltFromParts =
    !(sizeof...(Parts) == 1 && (std::is_convertible_v<Parts, T> && ...)) && requires {
  T{std::declval<Parts>()...};
};

// A property as a declaration gives it, or not. Unlike std::optional it takes a braced list of
// the value's parts, so that `.Bounds = {24, 22, 132, 13}` and `.Items = {"19200", "57600"}`
// read as they do in a form description. (A designated list needs its type named:
// `.Font = ui::TFont{.Size = 12, .Bold = true}`.)
template <class T>
class DeclaredValue {
 public:
  DeclaredValue() = default;
  template <std::convertible_to<T> Value>
  DeclaredValue(Value&& value) : value_(std::forward<Value>(value)), given_(true) {}
  template <class... Parts>
  DeclaredValue(Parts&&... parts) requires BuiltFromParts<T, Parts...>
      : value_{std::forward<Parts>(parts)...}, given_(true) {}

  explicit operator bool() const { return given_; }
  const T& operator*() const { return value_; }
  T valueOr(T fallback) const { return given_ ? value_ : std::move(fallback); }

 private:
  T value_{};
  bool given_ = false;
};

// Stands in for a property the kind does not have.
struct NotAPropertyOfThisKind {};

// The groups of properties only some control kinds have.
using PropertyMask = std::uint32_t;
inline constexpr PropertyMask kHasCaption = 1u << 0;
inline constexpr PropertyMask kHasText = 1u << 1;
inline constexpr PropertyMask kHasTabStop = 1u << 2;
inline constexpr PropertyMask kHasFontAndColor = 1u << 3;
inline constexpr PropertyMask kHasReadOnly = 1u << 4;
inline constexpr PropertyMask kHasMaxLength = 1u << 5;
inline constexpr PropertyMask kHasLines = 1u << 6;
inline constexpr PropertyMask kHasWordWrap = 1u << 7;
inline constexpr PropertyMask kHasLabelLayout = 1u << 8;
inline constexpr PropertyMask kHasChecked = 1u << 9;
inline constexpr PropertyMask kHasButtonRole = 1u << 10;
inline constexpr PropertyMask kHasBitBtnKind = 1u << 11;
inline constexpr PropertyMask kHasItems = 1u << 12;
inline constexpr PropertyMask kHasSorted = 1u << 13;
inline constexpr PropertyMask kHasRadioGroupLayout = 1u << 14;
inline constexpr PropertyMask kHasTabs = 1u << 15;
inline constexpr PropertyMask kHasBevel = 1u << 16;
inline constexpr PropertyMask kHasTrackBar = 1u << 17;
inline constexpr PropertyMask kHasShape = 1u << 18;
inline constexpr PropertyMask kHasPicture = 1u << 19;
inline constexpr PropertyMask kHasGrid = 1u << 20;

template <PropertyMask Has, PropertyMask Group, class T>
using PropertyIf = std::conditional_t<(Has & Group) != 0, DeclaredValue<T>, NotAPropertyOfThisKind>;

// Every control kind's properties; a kind's Properties is this with the groups it has.
template <PropertyMask Has>
struct ControlProperties {
  PropertyIf<Has, kHasCaption, std::string> Caption;
  PropertyIf<Has, kHasText, std::string> Text;
  DeclaredValue<TRect> Bounds;
  DeclaredValue<std::string> Hint;
  DeclaredValue<bool> ShowHint;
  PropertyIf<Has, kHasTabStop, bool> TabStop;
  PropertyIf<Has, kHasTabStop, int> TabOrder;
  DeclaredValue<bool> Visible;
  DeclaredValue<bool> Enabled;
  PropertyIf<Has, kHasFontAndColor, TFont> Font;
  PropertyIf<Has, kHasFontAndColor, TColor> Color;
  // Edits and memos.
  PropertyIf<Has, kHasReadOnly, bool> ReadOnly;
  PropertyIf<Has, kHasMaxLength, int> MaxLength;
  PropertyIf<Has, kHasLines, std::vector<std::string>> Lines;
  PropertyIf<Has, kHasLines, TScrollStyle> ScrollBars;
  PropertyIf<Has, kHasWordWrap, bool> WordWrap;
  // Labels.
  PropertyIf<Has, kHasLabelLayout, TAlignment> Alignment;
  PropertyIf<Has, kHasLabelLayout, bool> AutoSize;
  PropertyIf<Has, kHasLabelLayout, bool> Transparent;
  // Check boxes and radio buttons.
  PropertyIf<Has, kHasChecked, bool> Checked;
  // Buttons.
  PropertyIf<Has, kHasButtonRole, bool> Default;
  PropertyIf<Has, kHasButtonRole, bool> Cancel;
  PropertyIf<Has, kHasButtonRole, TModalResult> ModalResult;
  PropertyIf<Has, kHasBitBtnKind, TBitBtnKind> Kind;
  PropertyIf<Has, kHasBitBtnKind, std::string> Glyph;
  // List boxes and radio groups.
  PropertyIf<Has, kHasItems, std::vector<std::string>> Items;
  PropertyIf<Has, kHasSorted, bool> Sorted;
  PropertyIf<Has, kHasRadioGroupLayout, int> ItemIndex;
  PropertyIf<Has, kHasRadioGroupLayout, int> Columns;
  // Tab sets.
  PropertyIf<Has, kHasTabs, std::vector<std::string>> Tabs;
  PropertyIf<Has, kHasTabs, int> TabIndex;
  // Panels.
  PropertyIf<Has, kHasBevel, TBevelCut> BevelOuter;
  // Track bars.
  PropertyIf<Has, kHasTrackBar, int> Min;
  PropertyIf<Has, kHasTrackBar, int> Max;
  PropertyIf<Has, kHasTrackBar, int> Position;
  PropertyIf<Has, kHasTrackBar, int> Frequency;
  PropertyIf<Has, kHasTrackBar, TTickMark> TickMarks;
  PropertyIf<Has, kHasTrackBar, TTickStyle> TickStyle;
  PropertyIf<Has, kHasTrackBar, int> ThumbLength;
  PropertyIf<Has, kHasTrackBar, TTrackBarOrientation> Orientation;
  // Shapes.
  PropertyIf<Has, kHasShape, TShapeType> Shape;
  PropertyIf<Has, kHasShape, TColor> BrushColor;
  PropertyIf<Has, kHasShape, TBrushStyle> BrushStyle;
  PropertyIf<Has, kHasShape, TColor> PenColor;
  PropertyIf<Has, kHasShape, int> PenWidth;
  // Images.
  PropertyIf<Has, kHasPicture, std::string> Picture;
  PropertyIf<Has, kHasPicture, bool> Stretch;
  PropertyIf<Has, kHasPicture, bool> Center;
  // String grids.
  PropertyIf<Has, kHasGrid, int> ColCount;
  PropertyIf<Has, kHasGrid, int> RowCount;
  PropertyIf<Has, kHasGrid, int> FixedCols;
  PropertyIf<Has, kHasGrid, int> FixedRows;
  PropertyIf<Has, kHasGrid, int> DefaultColWidth;
  PropertyIf<Has, kHasGrid, int> DefaultRowHeight;
  PropertyIf<Has, kHasGrid, TGridOptions> Options;
  PropertyIf<Has, kHasGrid, TDragMode> DragMode;
};

// Calls `set` with the value when the declaration gave one.
template <class T, class Set>
void applyProperty(const DeclaredValue<T>& value, Set&& set) {
  if (value) {
    set(*value);
  }
}
template <class Set>
void applyProperty(NotAPropertyOfThisKind, Set&&) {}

}  // namespace ui

// A control member (or local) named as declared, in `Parent` ("this" for the form), with the
// properties of its kind: UI_CONTROL(ui::TEdit, VarClockRateEdit, this, {.ReadOnly = true}).
#define UI_CONTROL(Type, Name, Parent, ...)                               \
  static_assert(std::is_base_of_v<::ui::TControl, Type>,                  \
                #Type " is not a control: declare it with UI_COMPONENT"); \
  Type Name {                                                             \
    Parent, ::ui::Declared{#Name, #Parent} __VA_OPT__(, ) __VA_ARGS__     \
  }

// A component that is not a control (timer, main menu, menu item, file dialog), named as
// declared, owned by `Owner`: UI_COMPONENT(ui::TTimer, Timer1, this, {.Interval = 100}).
#define UI_COMPONENT(Type, Name, Owner, ...)                        \
  static_assert(!std::is_base_of_v<::ui::TControl, Type>,           \
                #Type " is a control: declare it with UI_CONTROL"); \
  Type Name {                                                       \
    Owner, ::ui::Declared{#Name, #Owner} __VA_OPT__(, ) __VA_ARGS__ \
  }
