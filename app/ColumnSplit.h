// How the list's client width is shared among its columns: half for the names, a quarter for the user
// time, and the last column fills what is left.
#pragma once

struct column_split {
  int process_width;
  int user_width;
};

// Each share is taken in double precision and truncated toward zero.
column_split split_client_width(int client_width);
