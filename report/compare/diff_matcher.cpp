#include "report/compare/diff_matcher.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "report/base/text.h"

namespace quelmora {

namespace {

enum class Names : std::uint8_t { kExact, kLoose };
enum class By : std::uint8_t { kIdentity, kOrder };

class Passes {
 public:
  Passes(const std::vector<MatchKey>& old_items, const std::vector<MatchKey>& new_items)
      : old_(old_items),
        new_(new_items),
        old_taken_(old_items.size(), false),
        new_taken_(new_items.size(), false) {}

  void Run(Names names, By by, bool order_pairs_any) {
    std::unordered_map<std::string, std::deque<size_t>> waiting;
    for (size_t i = 0; i < old_.size(); ++i) {
      if (!old_taken_[i]) waiting[Key(old_[i], names, by)].push_back(i);
    }
    for (size_t j = 0; j < new_.size(); ++j) {
      if (new_taken_[j]) continue;
      auto same = waiting.find(Key(new_[j], names, by));
      if (same == waiting.end()) continue;
      std::deque<size_t>& candidates = same->second;
      for (auto at = candidates.begin(); at != candidates.end(); ++at) {
        const bool may = by == By::kIdentity || order_pairs_any || old_[*at].identity.empty() ||
                         new_[j].identity.empty();
        if (!may) continue;
        old_taken_[*at] = true;
        new_taken_[j] = true;
        pairs_.emplace_back(*at, j);
        candidates.erase(at);
        break;
      }
    }
  }

  Matching Result() {
    Matching matching;
    const auto by_new = [](const auto& a, const auto& b) { return a.second < b.second; };
    std::sort(pairs_.begin(), pairs_.end(), by_new);
    matching.pairs = std::move(pairs_);
    for (size_t i = 0; i < old_.size(); ++i) {
      if (!old_taken_[i]) matching.only_old.push_back(i);
    }
    for (size_t j = 0; j < new_.size(); ++j) {
      if (!new_taken_[j]) matching.only_new.push_back(j);
    }
    return matching;
  }

 private:
  static std::string Key(const MatchKey& item, Names names, By by) {
    std::string key = names == Names::kExact ? std::string(item.name) : LooseName(item.name);
    if (by == By::kIdentity) {
      key += '\0';
      key += item.identity;
    }
    return key;
  }

  const std::vector<MatchKey>& old_;
  const std::vector<MatchKey>& new_;
  std::vector<bool> old_taken_;
  std::vector<bool> new_taken_;
  std::vector<std::pair<size_t, size_t>> pairs_;
};

}  // namespace

std::string LooseName(std::string_view name) {
  std::string loose;
  loose.reserve(name.size());
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x80 && c != '?' && !IsBlankChar(c)) loose += c;
  }
  return loose;
}

Matching MatchItems(const std::vector<MatchKey>& old_items, const std::vector<MatchKey>& new_items,
                    MatchRule rule) {
  const bool order_pairs_any = rule == MatchRule::kEntries;
  Passes passes(old_items, new_items);
  passes.Run(Names::kExact, By::kIdentity, order_pairs_any);
  passes.Run(Names::kLoose, By::kIdentity, order_pairs_any);
  passes.Run(Names::kExact, By::kOrder, order_pairs_any);
  passes.Run(Names::kLoose, By::kOrder, order_pairs_any);
  return passes.Result();
}

}  // namespace quelmora
