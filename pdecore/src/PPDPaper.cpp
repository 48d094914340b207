#include <cmath>
#include <string>

#include "pdecore/Constants.h"
#include "pdecore/CoreUtilities.h"
#include "pdecore/PPDUIOption.h"

namespace {

bool IsPageSizeRecord(const _PPDUIOption& record) {
  return CFStringEqualTo(record.keyword.get(), CFStringMakeConstant(kPPDKeywordPageSize), 0);
}

// The PPD's page size of the choice at index. The PPD lists them in the
// order of the choices, so the one at the same index is taken when its name
// is the choice's; a PPD that lists them in another order still gives each
// choice its own size, never a neighbour's.
const ppd_size_t* PageSizeOfChoice(const ppd_file_t& ppd, int index, CFStringRef key) {
  const std::string name = CFStringToStdString(key);
  if (name == ppd.sizes[index].name) return &ppd.sizes[index];
  for (int i = 0; i < ppd.num_sizes; ++i) {
    if (name == ppd.sizes[i].name) return &ppd.sizes[i];
  }
  return nullptr;
}

}  // namespace

bool SetupPPDPageSize(_PPDUIOption* record, ppd_file_t* ppd) {
  if (record == nullptr || ppd == nullptr || !IsPageSizeRecord(*record) || !record->choices ||
      ppd->num_sizes != record->numChoices)
    return false;
  for (int16_t i = 0; i < record->numChoices; ++i) {
    _PPDUIChoice& choice = record->choices[i];
    const ppd_size_t* size = PageSizeOfChoice(*ppd, i, choice.key.get());
    if (size == nullptr) {
      choice.paper.reset();
      continue;
    }
    if (!choice.paper) choice.paper = std::make_unique<PPDChoicePaper>();
    *choice.paper = PPDChoicePaper{size->width, size->length, size->top, size->left, size->bottom, size->right};
  }
  return true;
}

bool PPDPaperSizeFindAdjustedPMRect(_PPDUIOption* record, const PMRect* rect, CFStringRef* choiceKey) {
  if (record == nullptr || rect == nullptr || !IsPageSizeRecord(*record) || record->numChoices <= 0 || !record->choices)
    return false;
  // The PPD's sizes are single-precision: the rectangle is rounded the same
  // way so that equal papers compare equal exactly.
  const double width = static_cast<float>(std::fabs(rect->right - rect->left));
  const double height = static_cast<float>(std::fabs(rect->bottom - rect->top));
  for (int16_t i = 0; i < record->numChoices; ++i) {
    const _PPDUIChoice& choice = record->choices[i];
    if (choice.paper && choice.paper->width == width && choice.paper->length == height) {
      if (choiceKey != nullptr) *choiceKey = choice.key.get();
      return true;
    }
  }
  return false;
}
