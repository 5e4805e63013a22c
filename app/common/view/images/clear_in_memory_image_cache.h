#pragma once

// Empties the in-memory picture cache, the pictures in use included (views keep what they
// already show until they are rebuilt).
void clearInMemoryImageCache();
