/*
 * Reads VLC's status answer into a VlcStatus: fetch asks the engine for "/requests/status.xml",
 * parses it, and hands the root to read, which takes time, length and position straight from their
 * elements and turns each "information" category whose name is a stream pattern into a track.
 * Labels are matched against every translation in vlclabels, because VLC names them in its own
 * language. Codec and picture size come from "Stream 0" by the active dialect's names and, under
 * the Lua dialect, from track 0 by the translated names. The dialect active while reading decides
 * how position and codec text are read.
 */
#include "vlc/vlcstatus.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "host/xmltree.h"
#include "vlc/etcp.h"
#include "vlc/parsexml.h"
#include "vlc/vlcdialect.h"
#include "vlc/vlclabels.h"

namespace
{
void readStream(const XMLTreeNode *category, VlcStatus &status)
{
	for (const XMLTreeNode *info = category->GetChild(); info; info = info->GetNext())
	{
		const char *name = info->GetAttributeValue("name");
		if (std::strcmp(info->GetName(), "info") != 0 || !name)
			continue;
		if (std::strcmp(name, "Codec") == 0)
			status.codec = activeVlcDialect().codecName(info->GetData());
		else if (std::strcmp(name, activeVlcDialect().pictureSizeInfo()) == 0)
			status.pictureSize = info->GetData();
	}
}
// Whether text is one of VLC's words, blanks at either end aside (French
// labels end in one).
bool isOneOf(const char *text, const std::vector<const char *> &words)
{
	if (!text)
		return false;
	std::string_view t(text);
	// Only spaces are trimmed; a tab stays and the word then fails to match.
	while (!t.empty() && t.front() == ' ')
		t.remove_prefix(1);
	while (!t.empty() && t.back() == ' ')
		t.remove_suffix(1);
	for (const char *word : words)
		if (t == word)
			return true;
	return false;
}

// The N of a category named after a pattern of vlclabels::streamCategory
// ("Stream %d", "Flux %d", "%d. adatfolyam"); -1 for any other name.
int trackNumberOf(const char *categoryName)
{
	std::string_view name(categoryName);
	for (const char *pattern : vlclabels::streamCategory)
	{
		std::string_view p(pattern);
		size_t mark = p.find("%d");
		std::string_view before = p.substr(0, mark), after = p.substr(mark + 2);
		// The name must be longer than the pattern's fixed parts, so at least one digit lies
		// between them: "3. adatfolyam" against "%d. adatfolyam" leaves "3".
		if (name.size() <= before.size() + after.size() || name.substr(0, before.size()) != before ||
			name.substr(name.size() - after.size()) != after)
			continue;
		std::string_view digits = name.substr(before.size(), name.size() - before.size() - after.size());
		// Six digits or fewer keeps atoi inside int; a sign, blank or empty middle rejects this
		// pattern and the next one is tried.
		if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
			continue;
		return std::atoi(std::string(digits).c_str());
	}
	return -1;
}

bool readTrack(const XMLTreeNode *category, const char *categoryName, VlcTrack &track)
{
	int number = trackNumberOf(categoryName);
	if (number < 0)
		return false;
	// The id starts as N and is replaced only by a numeric "Original ID" found below.
	track.number = track.id = number;
	for (const XMLTreeNode *info = category->GetChild(); info; info = info->GetNext())
	{
		const char *name = info->GetAttributeValue("name");
		const char *value = info->GetData();
		if (std::strcmp(info->GetName(), "info") != 0 || !name || !value)
			continue;
		if (isOneOf(name, vlclabels::type))
		{
			if (isOneOf(value, vlclabels::audioType))
				track.kind = VlcTrack::Kind::audio;
			else if (isOneOf(value, vlclabels::videoType))
				track.kind = VlcTrack::Kind::video;
			else if (isOneOf(value, vlclabels::subtitleType))
				track.kind = VlcTrack::Kind::subtitle;
		}
		else if (isOneOf(name, vlclabels::codec))
			track.codec = value;
		else if (isOneOf(name, vlclabels::language))
			track.language = value;
		else if (isOneOf(name, vlclabels::description))
			track.description = value;
		else if (isOneOf(name, vlclabels::originalId) && VlcStatus::isInt(value))
			track.id = std::clamp(VlcStatus::toInt(value), 0, 1000000);
	}
	return true;
}

// The codec and picture size of the first track, under any of the names VLC 3
// gives them in the languages it runs in.
void readFirstTrack(const XMLTreeNode *category, VlcStatus &status)
{
	for (const XMLTreeNode *info = category->GetChild(); info; info = info->GetNext())
	{
		const char *name = info->GetAttributeValue("name");
		if (std::strcmp(info->GetName(), "info") != 0 || !name)
			continue;
		if (isOneOf(name, vlclabels::codec))
			status.codec = activeVlcDialect().codecName(info->GetData());
		else if (isOneOf(name, vlclabels::pictureSize))
			status.pictureSize = info->GetData();
	}
}
} // namespace

std::vector<VlcTrack> VlcStatus::tracksOf(VlcTrack::Kind kind) const
{
	std::vector<VlcTrack> out;
	for (const VlcTrack &track : tracks)
		if (track.kind == kind)
			out.push_back(track);
	return out;
}

bool VlcStatus::fetch()
{
	eString answer;
	eTCP::getInstance()->sendGetRequest("/requests/status.xml", answer);
	if (answer.empty())
		return false;
	// The parsed tree is owned here and freed when fetch returns, after read has copied what it
	// needs.
	std::unique_ptr<XMLTreeParser> tree(parseXml(answer.c_str()));
	if (!tree)
		return false;
	read(tree->RootNode());
	return true;
}

void VlcStatus::read(const XMLTreeNode *root)
{
	if (!root)
		return;
	for (const XMLTreeNode *node = root->GetChild(); node; node = node->GetNext())
	{
		const char *name = node->GetName();
		if (std::strcmp(name, "time") == 0)
		{
			// Both come from the same text: "abc" gives time 0 with hasTime false, telling a
			// missing number from a real 0.
			time = toInt(node->GetData());
			hasTime = isInt(node->GetData());
		}
		else if (std::strcmp(name, "length") == 0)
		{
			length = toInt(node->GetData());
			hasLength = isInt(node->GetData());
		}
		else if (std::strcmp(name, "position") == 0)
		{
			position = activeVlcDialect().positionPercent(node->GetData());
			share = activeVlcDialect().positionShare(node->GetData());
		}
		else if (std::strcmp(name, "information") == 0)
		{
			// Tracks are cleared only when an information element arrives, so an answer without
			// one keeps the earlier list.
			tracks.clear();
			for (const XMLTreeNode *category = node->GetChild(); category; category = category->GetNext())
			{
				const char *categoryName = category->GetAttributeValue("name");
				if (std::strcmp(category->GetName(), "category") != 0 || !categoryName)
					continue;
				// Matched by its English name and read by the dialect's info names; under Lua,
				// readFirstTrack below may overwrite what this finds.
				if (std::strcmp(categoryName, "Stream 0") == 0)
					readStream(category, *this);
				VlcTrack track;
				if (readTrack(category, categoryName, track))
				{
					// VLC 3 names the first track's details in its own language.
					if (track.number == 0 && &activeVlcDialect() == &luaDialect())
						readFirstTrack(category, *this);
					tracks.push_back(track);
				}
			}
			// Stable, so categories with the same N keep the order of the answer.
			std::stable_sort(tracks.begin(), tracks.end(),
				[](const VlcTrack &a, const VlcTrack &b) { return a.number < b.number; });
		}
	}
}

int VlcStatus::toInt(const char *text)
{
	if (!text)
		return 0;
	// strtoll skips leading blanks and stops at the first non-digit; "3000000000" is clamped to
	// INT_MAX.
	long long value = std::strtoll(text, nullptr, 10);
	return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool VlcStatus::isInt(const char *text)
{
	if (!text)
		return false;
	char *end = nullptr;
	std::strtoll(text, &end, 10);
	// end stays at text when no digits were read, so "-" or "" gives false.
	return end != text;
}
