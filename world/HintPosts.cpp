#include "world/HintPosts.h"

std::string g_LastIteratedObjectType;
bool g_NotebookFirstWrite = false;
