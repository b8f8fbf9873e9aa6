#pragma once
// Where the shown windows, controls, grid cells, list and radio items and menu items are on the
// screen, and what they show: a text file the Qt backend keeps up to date while the variable
// VANTOR_SCREEN_MAP names it, so that a test driving a program through a real X server clicks
// where a control is instead of at pixels it guessed.
//
// One spot per line, fields separated by tabs: key, left, top, width, height (screen pixels),
// enabled (1 or 0), text. Keys: "Form1" (the window, its caption as the text),
// "Form1.OpenLinkBtn" (a control or a menu item), "Form1.MsgStrGrid[1,0]" (a visible cell,
// column and row; a cell being edited shows its editor's text), "EditMsgDlg.DestAddrListBox[80]" (a
// visible list item or radio group item), "Form7.Memo1[scroll]" (how far a memo is scrolled down,
// "12/40": the vertical scroll bar's value and its end), "MessageBox" and "MessageBox.OK" (a
// message box, its buttons), "FileDialog" and "FileDialog.FileName" (a file dialog, its file name
// box). In a text, a backslash, a tab and a line feed are written "\\", "\t" and "\n".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::qt {

inline constexpr const char* kScreenMapVariable = "VANTOR_SCREEN_MAP";

struct ScreenSpot {
  std::string Key;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Enabled = true;
  std::string Text;

  int centerX() const { return Left + Width / 2; }
  int centerY() const { return Top + Height / 2; }
  bool operator==(const ScreenSpot&) const = default;
};

std::string formatScreenMap(const std::vector<ScreenSpot>& spots);
// The spots of a map file; a line that is not a spot (a file caught half written) is skipped.
std::vector<ScreenSpot> parseScreenMap(std::string_view text);
std::optional<ScreenSpot> findSpot(const std::vector<ScreenSpot>& spots, std::string_view key);

}  // namespace ui::qt
