#ifndef SESSION_RESUMETABLE_H
#define SESSION_RESUMETABLE_H

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "host/estring.h"

// Which file a remembered position belongs to: the server set's address and
// web-interface port, and the file's full path as VLC names it. Two folders
// with a film of the same name, or two PCs with the same folders, are apart.
struct ResumeKey
{
	eString address;
	eString port;
	eString path;

	bool operator==(const ResumeKey &other) const = default;
};

// Where the viewer stopped each file, in whole minutes, for the files seen last.
// A plain value: it is loaded from its file, changed and saved again by whoever
// needs it, on the GUI thread. It holds at most `capacity` files; remembering
// one more forgets the one whose position was stored longest ago.
//
// The file is XML in plain ASCII, oldest position first:
//   <resume>
//    <file address="192.168.0.10" port="8080" minutes="42" path="/films/a%E9.avi"/>
//   </resume>
// In the path, the address and the port, "%", control characters and every byte
// above 0x7E are written as %XX, so any name VLC gives, and any server set,
// comes back byte for byte whatever its encoding.
class ResumeTable
{
public:
	static constexpr size_t capacity = 500;
	// Positions beyond this many minutes (a week) are read as damage.
	static constexpr int maxMinutes = 7 * 24 * 60;

	// The table the file holds. A missing, empty or damaged file gives an empty
	// table and one log line; the next save replaces it.
	static ResumeTable load(const eString &file);
	// Writes the table over the file so that a power cut leaves the old or the
	// new one; false, logged, when it cannot be written.
	bool save(const eString &file) const;

	// The remembered minutes of a file; -1 when there are none.
	int find(const ResumeKey &key) const;
	// Stores the minutes of a file as its newest position.
	void remember(const ResumeKey &key, int minutes);
	// True when the file had a position.
	bool forget(const ResumeKey &key);

	// The positions of one server set's files by path, for a listing.
	std::unordered_map<std::string, int> positionsOf(const eString &address, const eString &port) const;

	size_t size() const { return m_entries.size(); }
	bool empty() const { return m_entries.empty(); }

	// The file's text; what save writes.
	eString text() const;

private:
	struct Entry
	{
		ResumeKey key;
		int minutes = 0;
	};
	// Oldest first.
	std::vector<Entry> m_entries;
};

// Where the plug-in keeps its table on the receiver.
inline constexpr char resumeFile[] = "/var/tuxbox/config/quelt-resume.xml";

#endif
