#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "browser/elistboxentryquelt.h"
#include "browser/fileextension.h"
#include "browser/playlist.h"
#include "engine/engine.h"
#include "host/ezaplcd.h"
#include "host/gpixmap.h"
#include "plugin/equelt.h"
#include "plugin/mainwindowstate.h"
#include "session/sessionstate.h"
#include "timerguard/guardstate.h"

namespace
{
const char *const pictureDirectory = "/var/tuxbox/config/enigma/pictures/quelt/";

// Byte order, negative when a orders first: memcmp compares as unsigned char,
// so a name in an 8-bit encoding orders by its bytes; a name that begins
// another orders first.
int compareNames(const char *a, size_t aLength, const char *b, size_t bLength)
{
	size_t common = std::min(aLength, bLength);
	int order = common ? memcmp(a, b, common) : 0;
	if (order != 0)
		return order;
	return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

// The pictures of one refill of the list. A folder of thousands of entries
// shows a handful of picture files, so each file is decoded once, on its first
// entry, and every entry with that file shows the same picture; the next refill
// reads the files afresh, so a picture changed in between is seen. The pictures
// go to owner, which keeps them while the entries point at them.
class RefillIcons
{
public:
	explicit RefillIcons(std::vector<std::unique_ptr<gPixmap>> &owner) : m_owner(owner) {}

	// The picture of a record's kind; null when its file does not load.
	gPixmap *forRecord(const PLAYLIST &record)
	{
		switch (record.type)
		{
		case ENTRY_PARENT:
			return fixed(m_parent, "goup.png");
		case ENTRY_DIRECTORY:
			return fixed(m_directory, "folder.png");
		case ENTRY_PLAYABLE:
			return named(record.picture);
		case ENTRY_NO_SERVER:
			return fixed(m_noServer, "default.png");
		default:
			return nullptr;
		}
	}

private:
	struct Slot
	{
		bool tried = false;
		gPixmap *picture = nullptr;
	};

	gPixmap *fixed(Slot &slot, const char *file)
	{
		if (!slot.tried)
			slot = {true, load(file)};
		return slot.picture;
	}

	gPixmap *named(const eString &file)
	{
		auto it = m_named.find(file);
		if (it == m_named.end())
			it = m_named.emplace(file, load(file.c_str())).first;
		return it->second;
	}

	gPixmap *load(const char *file)
	{
		gPixmap *picture = loadPNG(eString::format("%s%s", pictureDirectory, file).c_str());
		if (picture)
			m_owner.emplace_back(picture);
		return picture;
	}

	std::vector<std::unique_ptr<gPixmap>> &m_owner;
	Slot m_parent, m_directory, m_noServer;
	std::unordered_map<std::string, gPixmap *> m_named;
};
} // namespace

bool sortByName(const PLAYLIST &a, const PLAYLIST &b)
{
	return compareNames(a.name.data(), a.name.size(), b.name.data(), b.name.size()) < 0;
}

bool sortByType(const PLAYLIST &a, const PLAYLIST &b)
{
	if (a.type == b.type)
		return sortByName(a, b);
	return a.type < b.type;
}

namespace
{
// Sorts playList as std::sort with sortByType does, records of the same kind and
// name keeping their order. A record is a handful of strings, so the sort moves
// small keys that point at the names, and each record moves once, to its place.
void sortPlayList(std::vector<PLAYLIST> &playList)
{
	struct Key
	{
		int type;
		const char *name;
		size_t length;
		size_t index;
	};
	std::vector<Key> keys;
	keys.reserve(playList.size());
	for (size_t i = 0; i < playList.size(); ++i)
		keys.push_back({playList[i].type, playList[i].name.data(), playList[i].name.size(), i});
	std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
		if (a.type != b.type)
			return a.type < b.type;
		int order = compareNames(a.name, a.length, b.name, b.length);
		return order != 0 ? order < 0 : a.index < b.index;
	});
	// Each record goes to its place along the cycles of the order, in place.
	std::vector<bool> placed(keys.size(), false);
	for (size_t start = 0; start < keys.size(); ++start)
	{
		if (placed[start] || keys[start].index == start)
			continue;
		PLAYLIST held = std::move(playList[start]);
		size_t at = start;
		while (keys[at].index != start)
		{
			playList[at] = std::move(playList[keys[at].index]);
			placed[at] = true;
			at = keys[at].index;
		}
		playList[at] = std::move(held);
		placed[at] = true;
	}
}
} // namespace

void eQUELT::viewList(int select)
{
	sortPlayList(playList);

	fileList->beginAtomic();
	// The entries go first: they point at the pictures of the old list.
	fileList->clearList();
	listIcons.clear();
	icon = nullptr;

	RefillIcons icons(listIcons);
	eListBoxEntryQUELT *remembered = nullptr;
	int i = 0;
	for (const PLAYLIST &record : playList)
	{
		icon = icons.forRecord(record);
		auto *entry = new eListBoxEntryQUELT(fileList, record.label, icon, i);
		// The ".." entry is never highlighted this way.
		if (select > 0 && record.type != ENTRY_PARENT && i == select)
			remembered = entry;
		++i;
	}
	if (remembered)
		fileList->setCurrent(remembered, false);
	fileList->endAtomic();

	if (eListBoxEntryQUELT *current = fileList->getCurrent())
		setStatus(current->getIndex());

	// A recording is due: every refresh of the list ends the plug-in.
	if (TIMEREVENT != 0)
		close(0);
}

void eQUELT::listSelChanged(eListBoxEntryQUELT *entry)
{
	if (!entry || !menuVisible || !CONNECTION)
		return;
	currentIndex = entry->getIndex();
	setStatus(currentIndex);
	eZapLCD::getInstance()->lcdMain->setServiceName(entry->getText());
}

void eQUELT::listSelected(eListBoxEntryQUELT *entry)
{
	if (!entry || !menuVisible || !CONNECTION)
		return;
	int index = entry->getIndex();
	if (index < 0 || index >= int(playList.size()))
		return;
	currentIndex = index;
	const PLAYLIST &record = playList[size_t(index)];
	loadFile = record.name;
	nextFile = size_t(index) + 1 < playList.size() ? playList[size_t(index) + 1].name : eString("Playlist End");

	if (record.type == ENTRY_PLAYABLE)
		playerStart(currentIndex);
	else
		// For ".." VLC itself resolves the dots in the path. The path is copied
		// before the listing replaces the record.
		loadList(LIST_FILE, eString(record.path));
}

// The playable types are those the settings file has a "File" setup for.
bool eQUELT::checkExtensions(eString name)
{
	return eQUELTEngine::getInstance()->config.getVideoParms("File", fileExtension(name)).name == "File";
}
