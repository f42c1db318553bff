/*
 * Gives the posts their start values: no type, no write, zero pages.
 */
#include "world/HintPosts.h"

std::string g_LastIteratedObjectType;
bool g_NotebookFirstWrite = false;
std::size_t g_LevelStartNotepadPageCount = 0;
