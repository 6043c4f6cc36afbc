/*
 * Keeps the remembered resume positions as an XML file and as a vector of entries, oldest first.
 * load reads the whole file, parses it, and throws all of it away if any node is not a well-formed
 * file element. It then keeps the newest `capacity` distinct keys. text writes each entry back
 * with address, port and path %XX-escaped, and unescapeBytes undoes that on load. remember and
 * forget keep each key at most once, with the newest at the back, which is what capacity trimming
 * relies on.
 */
#include "session/resumetable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "host/log.h"
#include "host/wholefile.h"
#include "host/xmltree.h"

namespace
{
// Indexed by a nibble: byte 0xE9 is written as E then 9.
const char hexDigits[] = "0123456789ABCDEF";

void appendAttribute(eString &out, const char *name, const eString &value, bool escapeBytes)
{
	out += ' ';
	out += name;
	out += "=\"";
	for (unsigned char c : value)
	{
		// The '%' itself is escaped so that a literal "%41" in a path comes back as "%41" and not
		// as "A". Printable bytes still get XML entities.
		if (escapeBytes && (c < 0x20 || c > 0x7e || c == '%'))
		{
			out += '%';
			out += hexDigits[c >> 4];
			out += hexDigits[c & 0x0f];
		}
		else if (c == '&')
			out += "&amp;";
		else if (c == '<')
			out += "&lt;";
		else if (c == '>')
			out += "&gt;";
		else if (c == '"')
			out += "&quot;";
		else
			out += char(c);
	}
	out += '"';
}

// A NUL gives -1, so a '%' at the very end of the text counts as a broken escape.
int hexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return -1;
}

// Undoes appendAttribute's %XX escapes, which text() writes in every attribute
// of a file's key; false for a broken escape.
bool unescapeBytes(const char *text, eString &out)
{
	for (const char *p = text; *p; ++p)
	{
		if (*p != '%')
		{
			out += *p;
			continue;
		}
		int high = hexValue(p[1]);
		// The low digit is read only when the high one is valid, so nothing past a NUL at p[1] is
		// touched.
		int low = high < 0 ? -1 : hexValue(p[2]);
		if (low < 0)
			return false;
		out += char(high * 16 + low);
		// Steps over the two digits; the loop's ++p then passes the last of them.
		p += 2;
	}
	return true;
}

// Whole minutes in the file's own range; false for anything else.
bool readMinutes(const char *text, int &minutes)
{
	// Only digits, at most six of them: an empty text, a missing attribute or a sign is refused,
	// and strtol cannot overflow.
	if (!text || !*text || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 6)
		return false;
	long value = std::strtol(text, nullptr, 10);
	// For example, "20000" passes the digit test but exceeds the 10080-minute limit.
	if (value > ResumeTable::maxMinutes)
		return false;
	minutes = int(value);
	return true;
}
} // namespace

ResumeTable ResumeTable::load(const eString &file)
{
	ResumeTable table;
	eString text;
	bool missing = false;
	if (!readWholeFile(file, text, missing))
	{
		if (missing)
			eDebug("[quelt]: no resume positions yet (%s)", file.c_str());
		else
			eWarning("[quelt]: cannot read the resume positions %s; starting afresh", file.c_str());
		return table;
	}
	if (text.empty())
	{
		eWarning("[quelt]: the resume positions %s are empty; starting afresh", file.c_str());
		return table;
	}

	XMLTreeParser parser("ISO-8859-1");
	// Parse takes an int length, so a larger text is cut to INT_MAX.
	const bool parsed = parser.Parse(text.data(), int(std::min<size_t>(text.size(), INT_MAX)), 1) != 0;
	const XMLTreeNode *root = parsed ? parser.RootNode() : nullptr;
	bool damaged = !root || std::strcmp(root->GetName(), "resume") != 0;
	std::vector<Entry> read;
	// The loop stops at the first bad node, and that one node discards the whole file.
	for (const XMLTreeNode *node = damaged ? nullptr : root->GetChild(); node && !damaged; node = node->GetNext())
	{
		Entry entry;
		const char *address = node->GetAttributeValue("address");
		const char *port = node->GetAttributeValue("port");
		const char *path = node->GetAttributeValue("path");
		// An address or port may be an empty string, but a path may not.
		damaged = std::strcmp(node->GetName(), "file") != 0 || !address || !port || !path || !*path ||
				  !readMinutes(node->GetAttributeValue("minutes"), entry.minutes) ||
				  !unescapeBytes(address, entry.key.address) || !unescapeBytes(port, entry.key.port) ||
				  !unescapeBytes(path, entry.key.path);
		if (damaged)
			break;
		read.push_back(std::move(entry));
	}
	if (damaged)
	{
		eWarning("[quelt]: the resume positions %s are damaged; starting afresh", file.c_str());
		return table;
	}
	// The newest `capacity` files, newest first: a file written by hand may name
	// a file twice (the later line is the newer one) and a file from a build that
	// kept more holds more. One pass, so that a huge file costs its size, not its
	// square.
	std::unordered_set<std::string> seen;
	// Walking from the end keeps the later duplicate: A(old), B, A(new) gives A(new), B, and the
	// reverse below turns that into B, A(new).
	for (auto it = read.rbegin(); it != read.rend() && table.m_entries.size() < capacity; ++it)
	{
		// The NUL separators keep address "1" with port "23" apart from "12" with "3".
		std::string id = it->key.address + '\0' + it->key.port + '\0' + it->key.path;
		if (seen.insert(std::move(id)).second)
			table.m_entries.push_back(std::move(*it));
	}
	std::reverse(table.m_entries.begin(), table.m_entries.end());
	return table;
}

eString ResumeTable::text() const
{
	eString out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<resume>\n";
	for (const Entry &entry : m_entries)
	{
		out += " <file";
		appendAttribute(out, "address", entry.key.address, true);
		appendAttribute(out, "port", entry.key.port, true);
		out += eString::format(" minutes=\"%d\"", entry.minutes);
		appendAttribute(out, "path", entry.key.path, true);
		out += "/>\n";
	}
	out += "</resume>\n";
	return out;
}

bool ResumeTable::save(const eString &file) const
{
	// A nonzero result is an error number for strerror.
	if (int err = writeFileAtomically(file, text()))
	{
		eWarning("[quelt]: cannot write the resume positions %s: %s", file.c_str(), std::strerror(err));
		return false;
	}
	return true;
}

int ResumeTable::find(const ResumeKey &key) const
{
	for (const Entry &entry : m_entries)
		if (entry.key == key)
			return entry.minutes;
	return -1;
}

void ResumeTable::remember(const ResumeKey &key, int minutes)
{
	// Removing the key first keeps it unique and moves it to the back as the newest.
	forget(key);
	// The clamp keeps the saved value within what readMinutes accepts on load.
	m_entries.push_back({key, std::clamp(minutes, 0, maxMinutes)});
	// Trims from the front, where the oldest entries are: at 501 entries one is erased.
	if (m_entries.size() > capacity)
		m_entries.erase(m_entries.begin(), m_entries.end() - capacity);
}

bool ResumeTable::forget(const ResumeKey &key)
{
	auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.key == key; });
	if (it == m_entries.end())
		return false;
	m_entries.erase(it);
	return true;
}

std::unordered_map<std::string, int> ResumeTable::positionsOf(const eString &address, const eString &port) const
{
	std::unordered_map<std::string, int> out;
	for (const Entry &entry : m_entries)
		if (entry.key.address == address && entry.key.port == port)
			out[entry.key.path] = entry.minutes;
	return out;
}
