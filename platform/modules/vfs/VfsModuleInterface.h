/* Table of operations of the virtual file system module, shared by the module
   and the program. Plain C layout; the order of the operations is fixed. */
#pragma once

#include <stdint.h>

#define VFS_MODULE_VERSION 1u

/* Modes of SetMode. */
#define VFS_MODE_PLAIN_FILES 0
#define VFS_MODE_PACK 1

typedef struct VfsModuleInterface {
  uint32_t version;
  /* 0: whole file with one zero byte after it, or null; size (without the
     zero byte) stored when given. The buffer is given back with FreeFile. */
  void* (*ReadFile)(const char* name, uint32_t* size);
  /* 1: unused. */
  void (*Reserved1)(void);
  /* 2: releases *buffer and clears it; takes the address of a pointer. */
  void (*FreeFile)(void** buffer);
  /* 3: starts serving the data root (null or empty: the working folder);
     the pack "Packs\pack.dat" below it is used when present. Non-zero on
     success. */
  int (*Initialise)(const char* dataRoot);
  /* 4: unused. */
  void (*Reserved4)(void);
  /* 5: non-zero while files are served from the pack. */
  int (*HasPack)(void);
  /* 6: VFS_MODE_PLAIN_FILES serves plain files only; VFS_MODE_PACK goes back
     to the pack when there is one. */
  void (*SetMode)(int mode);
  /* 7: drops the pack and the data root; the program passes 1 at exit. */
  void (*Release)(int flags);
} VfsModuleInterface;

/* The module's one export. */
typedef const VfsModuleInterface* (*VfsGetModuleDescriptionFunc)(void);
#define VFS_MODULE_ENTRY "GetModuleDescription"
