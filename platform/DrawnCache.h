// What a renderer keeps of the pictures and texts it has made (textures, page bitmaps), by key, with
// the frame each was last drawn in, and the rules by which they are let go: never one drawn in this
// frame, the least recently drawn first. An Entry has `w`, `h` (its pixels, four bytes each) and
// `used` (the frame it was last drawn in); what letting one go means is the renderer's (`release`).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tav {

// The key of a picture at a size.
inline std::string PictureKey(const std::string& name, int w, int h) {
  return name + '@' + std::to_string(w) + 'x' + std::to_string(h);
}

// The key of a text as laid out: its size, weight, wrapping width and alignment.
inline std::string TextKey(const std::string& text, int px, bool bold, int wrapWidth, int align) {
  std::string key = text;
  key += '\x1f' + std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapWidth) + ':' + std::to_string(align);
  return key;
}

template <typename Entry>
class DrawnCache {
 public:
  // Who asked for pictures (sprites, inputs) is remembered with the size it asked for last; past
  // this many the memory starts again.
  static constexpr size_t kAskersKept = 2000;

  size_t Size() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }

  // The entry under key, marked as drawn in `frame`; null when there is none.
  Entry* Use(const std::string& key, uint64_t frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.used = frame;
    return &it->second;
  }
  const Entry* Peek(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }

  // Picture `name` at w x h (under `key`) for `who`, marked as drawn: the one made at that size;
  // else, while a large picture changes size every frame (a panel growing), the largest one made of
  // it stands in (and standIn is set) rather than each in-between size being painted. Null: it is
  // to be made.
  Entry* Ask(const std::string& key, const std::string& name, int w, int h, const void* who, uint64_t frame,
             bool& standIn) {
    auto it = entries_.find(key);
    auto& last = lastSize_[who];
    const bool resizing = last.first != 0 && (last.first != w || last.second != h);
    last = {w, h};
    if (it != entries_.end()) {
      it->second.used = frame;
      return &it->second;
    }
    if (resizing && w * h > 160 * 160) {
      Entry* best = nullptr;
      if (auto keys = byName_.find(name); keys != byName_.end())
        for (auto& k : keys->second) {
          auto f = entries_.find(k);
          if (f != entries_.end() && (!best || f->second.w * f->second.h > best->w * best->h)) best = &f->second;
        }
      if (best) {
        standIn = true;
        best->used = frame;
        return best;
      }
    }
    return nullptr;
  }
  // False when `who` asked for another size than w x h last time (it is growing or shrinking).
  bool SizeHolds(const void* who, int w, int h) const {
    auto last = lastSize_.find(who);
    return last == lastSize_.end() || last->second == std::pair<int, int>{w, h};
  }

  // Keeps `entry` under key, in place of one there (which is released). A picture's sizes are
  // grouped by its name; a text has none.
  template <typename Release>
  Entry& Put(const std::string& key, const std::string& name, Entry entry, Release release) {
    if (auto old = entries_.find(key); old != entries_.end()) {
      bytes_ -= BytesOf(old->second);
      release(old->second);
      entries_.erase(old);
      if (!name.empty()) std::erase(byName_[name], key);
    }
    bytes_ += BytesOf(entry);
    if (!name.empty()) byName_[name].push_back(key);
    return entries_[key] = std::move(entry);
  }

  // Once there are more than `count` entries or `budget` bytes, lets the least recently drawn go
  // until at most `keepCount` and `keepBudget` are left (fewer only when this frame drew more).
  template <typename Release>
  void KeepRecent(uint64_t frame, size_t count, size_t budget, size_t keepCount, size_t keepBudget, Release release) {
    if (entries_.size() > count || bytes_ > budget) {
      std::vector<std::pair<uint64_t, typename Map::iterator>> byAge;
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.used != frame) byAge.emplace_back(it->second.used, it);
      std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->first < b.second->first;
      });
      const size_t before = entries_.size();
      for (auto& [used, it] : byAge) {
        if (entries_.size() <= keepCount && bytes_ <= keepBudget) break;
        bytes_ -= BytesOf(it->second);
        release(it->second);
        entries_.erase(it);
      }
      if (entries_.size() != before) ForgetGone();
    }
    if (lastSize_.size() > kAskersKept) lastSize_.clear();
  }

  // Once there are more than `count` entries, lets go of every one not drawn for `horizon` frames.
  template <typename Release>
  void DropUnused(uint64_t frame, uint64_t horizon, size_t count, Release release) {
    if (entries_.size() <= count) return;
    const size_t before = entries_.size();
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (frame - it->second.used > horizon) {
        bytes_ -= BytesOf(it->second);
        release(it->second);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    if (entries_.size() != before) ForgetGone();
  }

  // Every entry, for a renderer that goes.
  template <typename Release>
  void ReleaseAll(Release release) {
    for (auto& [key, entry] : entries_) release(entry);
  }
  // Releases every entry and forgets it: the cache starts afresh.
  template <typename Release>
  void Clear(Release release) {
    ReleaseAll(release);
    *this = DrawnCache();
  }

 private:
  using Map = std::unordered_map<std::string, Entry>;
  static size_t BytesOf(const Entry& e) { return static_cast<size_t>(e.w) * e.h * 4; }
  void ForgetGone() {
    for (auto it = byName_.begin(); it != byName_.end();) {
      std::erase_if(it->second, [&](const std::string& k) { return entries_.count(k) == 0; });
      it = it->second.empty() ? byName_.erase(it) : std::next(it);
    }
  }

  Map entries_;
  size_t bytes_ = 0;
  std::unordered_map<std::string, std::vector<std::string>> byName_;
  std::unordered_map<const void*, std::pair<int, int>> lastSize_;
};

}  // namespace tav
