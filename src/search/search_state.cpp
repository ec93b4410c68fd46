/*
 * Holds the program's single set of search variables and zeroes them by assigning a fresh value.
 */
#include "search/search_state.h"

namespace velmoran {

SearchState Search;

void ResetSearchState() {
  Search = SearchState{};
}

}  // namespace velmoran
