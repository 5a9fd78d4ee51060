#include "ColumnSplit.h"

column_split split_client_width(int client_width) {
  const double width = static_cast<double>(client_width);
  return {static_cast<int>(width * 0.5), static_cast<int>(width * 0.25)};
}
