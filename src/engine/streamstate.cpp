/*
 * Defines one shared StreamSettings object and global references to its atomic fields, so every
 * read or write through those names changes that object.
 */
#include "engine/engine.h"

StreamSettings streamSettings;
std::atomic<bool> &isStream = streamSettings.isStream;
std::atomic<bool> &audioOnly = streamSettings.audioOnly;
std::atomic<int> &BLOCKSIZE = streamSettings.BLOCKSIZE;
std::atomic<int> &INITIALBUFFER = streamSettings.INITIALBUFFER;
std::atomic<int> &retryC = streamSettings.retryC;
