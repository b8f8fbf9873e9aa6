/*
 * Holds an ordered vector of strings and reports every change to one observer as a StringsChange,
 * always after items_ has changed, so the observer reads the new contents. A sorted list places
 * added items with upper_bound and refuses positional insert and replacement. Bulk changes (clear,
 * assign, setText, a sort) report a single Reset with index -1, and with no observer set nothing
 * is reported.
 */
#include <algorithm>
#include <stdexcept>

#include "ui/strings.h"

namespace ui {

namespace {
// Out-of-range reads return a reference to this one static string, which stays valid after the
// call returns.
const std::string kEmpty;
}

const std::string& TStrings::operator[](int index) const {
  if (index < 0 || index >= Count()) {
    return kEmpty;
  }
  return items_[static_cast<std::size_t>(index)];
}

int TStrings::add(const std::string& text) {
  int index = Count();
  if (sorted_) {
    // Equal texts go after the ones already there: adding "b" to ["a", "b"] gives index 2.
    index = static_cast<int>(std::upper_bound(items_.begin(), items_.end(), text) - items_.begin());
  }
  items_.insert(items_.begin() + index, text);
  notify(StringsChangeKind::Inserted, index);
  return index;
}

void TStrings::insert(int index, const std::string& text) {
  if (sorted_) {
    throw std::logic_error("insert at a position is not allowed on a sorted list");
  }
  if (index < 0 || index > Count()) {
    throw std::out_of_range("list index " + std::to_string(index) + " out of bounds");
  }
  items_.insert(items_.begin() + index, text);
  notify(StringsChangeKind::Inserted, index);
}

void TStrings::erase(int index) {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("list index " + std::to_string(index) + " out of bounds");
  }
  items_.erase(items_.begin() + index);
  notify(StringsChangeKind::Removed, index);
}

void TStrings::setStrings(int index, const std::string& text) {
  if (sorted_) {
    throw std::logic_error("replacing an item is not allowed on a sorted list");
  }
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("list index " + std::to_string(index) + " out of bounds");
  }
  items_[static_cast<std::size_t>(index)] = text;
  notify(StringsChangeKind::Changed, index);
}

void TStrings::clear() {
  items_.clear();
  // Reports a Reset even when the list was already empty.
  notify(StringsChangeKind::Reset, -1);
}

void TStrings::assign(const std::vector<std::string>& items) {
  items_ = items;
  if (sorted_) {
    std::stable_sort(items_.begin(), items_.end());
  }
  notify(StringsChangeKind::Reset, -1);
}

int TStrings::indexOf(const std::string& text) const {
  auto it = std::find(items_.begin(), items_.end(), text);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

std::string TStrings::Text() const {
  std::string out;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    out += items_[i];
  }
  return out;
}

void TStrings::setText(const std::string& text) {
  std::vector<std::string> lines;
  if (!text.empty()) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\r' || c == '\n') {
        lines.push_back(line);
        line.clear();
        // A CR LF pair counts as one break, not two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
          ++i;
        }
      } else {
        line += c;
      }
    }
    // A last line with no text is dropped: "a\nb\n" gives ["a", "b"], while "\n" alone gives one
    // empty item.
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  assign(lines);
}

void TStrings::setSorted(bool sorted) {
  if (sorted == sorted_) {
    return;
  }
  sorted_ = sorted;
  // Only a switch that reorders the items notifies; turning sorting off never does.
  if (sorted_ && !std::is_sorted(items_.begin(), items_.end())) {
    std::stable_sort(items_.begin(), items_.end());
    notify(StringsChangeKind::Reset, -1);
  }
}

void TStrings::notify(StringsChangeKind kind, int index) {
  if (observer_) {
    observer_(StringsChange{kind, index});
  }
}

}  // namespace ui
