#pragma once
// The item list of list boxes, radio groups, tab sets and memos. It tells its owning control
// about every change, one item at a time, so a backend can keep a long memo or list in step
// without rebuilding it.

#include <functional>
#include <string>
#include <vector>

namespace ui {

enum class StringsChangeKind { Reset, Inserted, Removed, Changed };

struct StringsChange {
  StringsChangeKind Kind = StringsChangeKind::Reset;
  int Index = -1;  // the item concerned; -1 for Reset
};

class TStrings {
 public:
  using Observer = std::function<void(const StringsChange&)>;

  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.empty(); }
  // Out-of-range reads give "", as the classic library's string lists never give garbage.
  const std::string& operator[](int index) const;
  const std::vector<std::string>& Strings() const { return items_; }

  // In a sorted list the item goes where plain byte-wise comparison puts it (" 5" before "12",
  // equal texts after the ones already there); returns its index.
  int add(const std::string& text);
  // Throws std::out_of_range outside 0..Count(), std::logic_error on a sorted list.
  void insert(int index, const std::string& text);
  // Throws std::out_of_range outside 0..Count()-1.
  void erase(int index);
  // Throws std::out_of_range outside 0..Count()-1, std::logic_error on a sorted list.
  void setStrings(int index, const std::string& text);
  void clear();
  void assign(const std::vector<std::string>& items);

  int indexOf(const std::string& text) const;  // -1 when absent

  // Lines joined with "\n" (no trailing line break); setText splits on "\n", "\r\n" or "\r".
  std::string Text() const;
  void setText(const std::string& text);

  bool Sorted() const { return sorted_; }
  // Turning sorting on sorts the items already there.
  void setSorted(bool sorted);

  // The owning control's hook; one observer only.
  void setObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  void notify(StringsChangeKind kind, int index);

  std::vector<std::string> items_;
  bool sorted_ = false;
  Observer observer_;
};

}  // namespace ui
