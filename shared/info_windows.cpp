/*
 * Lays out and fills the Help menu's windows. Quick Start and the document windows split their
 * text into memo lines and place the memo and OK from the client size, once when built and again
 * on every resize. About only sets its picture and its two captions. The form functions give each
 * window's frame, caption and client size.
 */
#include "shared/info_windows.h"

#include <vector>

namespace shared {

namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 27;
constexpr int kButtonGap = 9;      // between the text and OK
constexpr int kBottomMargin = 10;  // below OK

// The text over the whole client area but for the margins and the row of OK, centred below it.
void arrange(const ui::TForm& form, ui::TMemo& text, ui::TButton& ok) {
  // For a client area of 400 by 300, OK's top is 300 - 10 - 27 = 263. The text is then 384 wide
  // and 263 - 9 - 8 = 246 high, and OK's left is (400 - 80) / 2 = 160.
  const int buttonTop = form.ClientHeight() - kBottomMargin - kButtonHeight;
  text.setBounds(kMargin, kMargin, form.ClientWidth() - 2 * kMargin,
                 buttonTop - kButtonGap - kMargin);
  ok.setBounds((form.ClientWidth() - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
}

// Splits at each line feed. "a\n\nb" gives "a", "" and "b", a final line feed adds no empty line,
// and empty text gives no lines.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

// The program's form declaration sets the client size after these constructors have run: the
// size change lays the window out.
ui::TForm::Properties QuickStartWindow::form(int clientWidth, int clientHeight,
                                             ui::TBorderIcons borderIcons) {
  return {.Caption = "Quick Start",
          .ClientWidth = clientWidth,
          .ClientHeight = clientHeight,
          .BorderStyle = ui::bsSingle,
          .BorderIcons = ui::biSystemMenu | borderIcons,
          .Position = ui::poScreenCenter};
}

QuickStartWindow::QuickStartWindow(std::string_view text) {
  Memo1.Lines().assign(linesOf(text));
  // The handler is set before the first layout, so the later change of client size lays the window
  // out again.
  OnResize = [this] { arrange(*this, Memo1, OKButton); };
  arrange(*this, Memo1, OKButton);
  OKButton.OnClick = [this] { OKButtonClick(); };
}

// OK here has no modal result, since Quick Start is modeless, so the window is closed directly.
void QuickStartWindow::OKButtonClick() {
  close();
}

// About uses the same dialog frame and close button as the documents, with only its caption and
// size fixed.
ui::TForm::Properties AboutWindow::form() {
  return DocumentWindow::form("About", 420, 318);
}

ui::TForm::Properties DocumentWindow::form(std::string caption, int clientWidth, int clientHeight) {
  return {.Caption = std::move(caption),
          .ClientWidth = clientWidth,
          .ClientHeight = clientHeight,
          .BorderStyle = ui::bsDialog,
          .BorderIcons = ui::biSystemMenu,
          .Position = ui::poScreenCenter};
}

DocumentWindow::DocumentWindow(std::string_view text) {
  Memo1.Lines().assign(linesOf(text));
  OnResize = [this] { arrange(*this, Memo1, OKButton); };
  arrange(*this, Memo1, OKButton);
}

AboutWindow::AboutWindow(std::string_view iconPicture, std::string_view productName,
                         std::string_view version) {
  ProgramIcon.setPicture(std::string(iconPicture));
  ProductName.setCaption(std::string(productName));
  Version.setCaption(std::string(version));
}

}  // namespace shared
