#ifndef VLC_VLCLABELS_H
#define VLC_VLCLABELS_H

#include <vector>

// The words with which VLC's status answer describes a file's tracks, in every
// language VLC may run in (its labels follow the PC's locale): one list per
// word, each holding every translation. Generated (vlc/vlclabels.cpp).
namespace vlclabels
{
extern const std::vector<const char *> streamCategory; // "Stream %d", "%d. adatfolyam"
extern const std::vector<const char *> type;
extern const std::vector<const char *> codec;
extern const std::vector<const char *> language;
extern const std::vector<const char *> description;
extern const std::vector<const char *> originalId;
extern const std::vector<const char *> pictureSize;
// The values of the type.
extern const std::vector<const char *> audioType;
extern const std::vector<const char *> videoType;
extern const std::vector<const char *> subtitleType;

// A language the settings offer, by its ISO 639-2 code and its English name,
// with every name VLC gives it.
struct LanguageNames
{
	const char *code;
	const char *english;
	std::vector<const char *> names;
};
extern const std::vector<LanguageNames> languages;
} // namespace vlclabels

#endif
