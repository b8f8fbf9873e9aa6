/*
 * Turns dialog declarations into what the backend runs. parseFilter splits a
 * "description|patterns" string into FileFilter pairs. TOpenDialog::execute asks the backend for a
 * path and adds DefaultExt when the chosen name has no dot. The two request builders map message
 * box flags, or a dialog type and button set, to a MessageRequest with buttons, icon, caption and
 * default answer. messageBox, messageDlg, informationBox and showMessage only build a request and
 * pass it to backend().runMessage.
 */
#include "ui/dialogs.h"

#include "ui/application.h"
#include "ui/backend.h"

namespace ui {

namespace {

// Keeps empty pieces, so "a||b" gives {"a", "", "b"} and an empty text gives one empty piece; the
// push after the loop adds the piece after the last separator.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  pieces.push_back(piece);
  return pieces;
}

// The name part after the last folder separator.
std::string baseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<FileFilter> parseFilter(const std::string& filter) {
  std::vector<FileFilter> filters;
  // Without this check split would return one empty piece, and the loop would make a filter with
  // an empty description and "*".
  if (filter.empty()) {
    return filters;
  }
  std::vector<std::string> pieces = split(filter, '|');
  // Pieces go in pairs, description then patterns; with an odd count, as in "All|*.*|Text", the
  // last description has no pattern piece and gets "*".
  for (std::size_t i = 0; i < pieces.size(); i += 2) {
    FileFilter entry;
    entry.Description = pieces[i];
    std::string patterns = i + 1 < pieces.size() ? pieces[i + 1] : "*";
    // Empty patterns from doubled or trailing semicolons are dropped: "*.bat;;*.lnk;" gives
    // {"*.bat", "*.lnk"}, and if nothing remains the entry falls back to "*".
    for (const std::string& pattern : split(patterns, ';')) {
      if (!pattern.empty()) {
        entry.Patterns.push_back(pattern);
      }
    }
    if (entry.Patterns.empty()) {
      entry.Patterns.push_back("*");
    }
    filters.push_back(entry);
  }
  return filters;
}

TOpenDialog::TOpenDialog(TComponent* owner, Declared declared, const Properties& properties)
    : TComponent(owner, declared) {
  // Each declared value goes through the same setter that code uses, in the order of Properties.
  applyProperty(properties.Title, [this](const std::string& title) { setTitle(title); });
  applyProperty(properties.Filter, [this](const std::string& filter) { setFilter(filter); });
  applyProperty(properties.FilterIndex, [this](int index) { setFilterIndex(index); });
  applyProperty(properties.DefaultExt, [this](const std::string& ext) { setDefaultExt(ext); });
  applyProperty(properties.InitialDir, [this](const std::string& dir) { setInitialDir(dir); });
  applyProperty(properties.FileName, [this](const std::string& name) { setFileName(name); });
  applyProperty(properties.Options, [this](TOpenOptions options) { setOptions(options); });
}

bool TOpenDialog::execute() {
  std::optional<std::string> chosen = backend().runFileDialog(*this);
  // A missing result and an empty path both count as a cancel and leave FileName as it was.
  if (!chosen || chosen->empty()) {
    return false;
  }
  std::string path = *chosen;
  // Only the name after the last '/' is checked for a dot, so with DefaultExt "iml" the path
  // "/a.b/file" becomes "/a.b/file.iml", while "notes.txt" stays as it is.
  if (!defaultExt_.empty() && baseName(path).find('.') == std::string::npos) {
    path += "." + defaultExt_;
  }
  fileName_ = path;
  return true;
}

// ---------------------------------------------------------------------------------------------

MessageRequest messageBoxRequest(const std::string& text, const std::string& caption,
                                 MessageBoxFlags flags) {
  MessageRequest request;
  request.Kind = MessageKind::Box;
  request.Caption = caption;
  request.Text = text;
  // The low four bits pick the button set; a value outside the defined sets falls back to a single
  // OK, as MB_OK itself does.
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      request.Buttons = {mrOk, mrCancel};
      break;
    case MB_ABORTRETRYIGNORE:
      request.Buttons = {mrAbort, mrRetry, mrIgnore};
      break;
    case MB_YESNOCANCEL:
      request.Buttons = {mrYes, mrNo, mrCancel};
      break;
    case MB_YESNO:
      request.Buttons = {mrYes, mrNo};
      break;
    case MB_RETRYCANCEL:
      request.Buttons = {mrRetry, mrCancel};
      break;
    default:
      request.Buttons = {mrOk};
      break;
  }
  // The next four bits pick the icon; any other value leaves MessageIcon::None.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      request.Icon = MessageIcon::Error;
      break;
    case MB_ICONQUESTION:
      request.Icon = MessageIcon::Question;
      break;
    case MB_ICONWARNING:
      request.Icon = MessageIcon::Warning;
      break;
    case MB_ICONINFORMATION:
      request.Icon = MessageIcon::Information;
      break;
    default:
      break;
  }
  // MB_DEFBUTTON3 wins when both default bits are set; an index past the offered buttons, such as
  // MB_DEFBUTTON3 with MB_OKCANCEL, falls back to the first button.
  std::size_t defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  if (defaultIndex >= request.Buttons.size()) {
    defaultIndex = 0;
  }
  request.DefaultAnswer = request.Buttons[defaultIndex];
  return request;
}

MessageRequest messageDlgRequest(const std::string& text, TMsgDlgType type,
                                 TMsgDlgButtons buttons) {
  MessageRequest request;
  request.Kind = MessageKind::Dialog;
  request.Text = text;
  switch (type) {
    case mtWarning:
      request.Caption = "Warning";
      request.Icon = MessageIcon::Warning;
      break;
    case mtError:
      request.Caption = "Error";
      request.Icon = MessageIcon::Error;
      break;
    case mtInformation:
      request.Caption = "Information";
      request.Icon = MessageIcon::Information;
      break;
    case mtConfirmation:
      request.Caption = "Confirm";
      request.Icon = MessageIcon::Question;
      break;
    case mtCustom:
      // mtCustom gets no icon and reads the application title at the time of the call.
      request.Caption = Application().Title();
      break;
  }
  // The order the classic dialog shows them in.
  static const std::pair<TMsgDlgButtons, TModalResult> kOrder[] = {
      {mbYes, mrYes},     {mbNo, mrNo},       {mbOK, mrOk},         {mbCancel, mrCancel},
      {mbAbort, mrAbort}, {mbRetry, mrRetry}, {mbIgnore, mrIgnore},
  };
  // Buttons follow kOrder, not the bit values, so mbOK | mbYes shows Yes before OK.
  for (const auto& [bit, result] : kOrder) {
    if ((buttons & bit) != 0) {
      request.Buttons.push_back(result);
    }
  }
  // A set with no known bit still offers one OK button, so Buttons is never empty and front()
  // below is valid.
  if (request.Buttons.empty()) {
    request.Buttons.push_back(mrOk);
  }
  // OK, else Yes, else Retry is the default, as in the classic dialog; otherwise the first.
  request.DefaultAnswer = request.Buttons.front();
  // The preference order decides, not the button order: for mbYes | mbNo | mbOK the default is OK
  // although Yes comes first; for mbNo | mbCancel no preferred answer is offered and No, the
  // first, stays.
  for (TModalResult preferred : {mrOk, mrYes, mrRetry}) {
    for (TModalResult offered : request.Buttons) {
      if (offered == preferred) {
        request.DefaultAnswer = preferred;
        return request;
      }
    }
  }
  return request;
}

TModalResult messageBox(const std::string& text, const std::string& caption,
                        MessageBoxFlags flags) {
  return backend().runMessage(messageBoxRequest(text, caption, flags));
}

TModalResult messageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return backend().runMessage(messageDlgRequest(text, type, buttons));
}

void informationBox(const std::string& text) {
  messageDlg(text, mtInformation, mbOK);
}

// Unlike informationBox, which goes through messageDlg with the caption "Information", this is a
// Box request captioned with the application title; the answer is dropped.
void showMessage(const std::string& text) {
  MessageRequest request = messageBoxRequest(text, Application().Title(), MB_OK);
  backend().runMessage(request);
}

}  // namespace ui
