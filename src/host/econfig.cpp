/*
 * Holds the configuration store as a map from key to an int or a string, guarded by one mutex.
 * Each public call locks, then loads the default file on first use if nothing was opened. Reads,
 * writes and deletes then work on the in-memory map, and changes only mark it dirty. flushLocked
 * rewrites the whole file through writeFileAtomically. close and destruction flush only when the
 * store is dirty.
 */
#include "host/econfig.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/log.h"
#include "host/paths.h"
#include "host/platform.h"
#include "host/wholefile.h"

namespace
{
// A corrupt store can have thousands of bad lines; name the first few and count the rest.
const int maxNamedBadLines = 5;

// Printable ASCII other than space and '%'; space must be escaped because it separates a line's
// fields.
bool isPlainByte(unsigned char c)
{
	return c > ' ' && c < 0x7f && c != '%';
}

// Every other byte becomes '%' and two uppercase hex digits, high nibble first: a space (0x20)
// becomes %20 and a newline %0A.
void appendEscaped(eString &out, const eString &in)
{
	static const char hex[] = "0123456789ABCDEF";
	for (unsigned char c : in)
	{
		if (isPlainByte(c))
			out += char(c);
		else
		{
			out += '%';
			out += hex[c >> 4];
			out += hex[c & 15];
		}
	}
}

bool isHexDigit(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Undoes appendEscaped; false for a byte that the writer would have escaped or a
// broken escape, which means the line is damaged.
bool unescape(const char *begin, const char *end, eString &out)
{
	out.clear();
	for (const char *p = begin; p < end; ++p)
	{
		if (*p == '%')
		{
			// '%' needs two hex digits inside the field, so an escape cut off at the field's end
			// fails; p then steps past both digits.
			if (end - p < 3 || !isHexDigit(p[1]) || !isHexDigit(p[2]))
				return false;
			out += char(getHex(p[1]) * 16 + getHex(p[2]));
			p += 2;
		}
		else if (isPlainByte(static_cast<unsigned char>(*p)))
			out += *p;
		else
			return false;
	}
	return true;
}

// Accepts an optional leading '-' and digits only, at most 11 characters (the length of
// "-2147483648"). strtoll's wider result is then range-checked, so "2147483648" is refused instead
// of wrapping.
bool parseInt(const eString &text, int &value)
{
	if (text.empty() || text.size() > 11)
		return false;
	size_t i = text[0] == '-' ? 1 : 0;
	if (i == text.size())
		return false;
	for (size_t j = i; j < text.size(); ++j)
		if (text[j] < '0' || text[j] > '9')
			return false;
	long long v = std::strtoll(text.c_str(), nullptr, 10);
	if (v < INT_MIN || v > INT_MAX)
		return false;
	value = int(v);
	return true;
}

} // namespace

eConfig::eConfig() = default;

eConfig::~eConfig()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	// Writes only a store that was opened and changed; an untouched or closed store leaves the
	// file alone.
	if (m_opened && m_dirty)
		flushLocked();
}

eConfig *eConfig::getInstance()
{
	// Never destroyed: the box closes it explicitly, and a store that flushed from a
	// static destructor could outlive the log it reports to.
	static eConfig *instance = new eConfig;
	return instance;
}

eString eConfig::defaultFile()
{
	return hostPath("/var/tuxbox/config/enigma/config");
}

int eConfig::open(const eString &file)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return openLocked(file);
}

int eConfig::openLocked(const eString &file)
{
	m_keys.clear();
	m_file = file;
	// Marked opened before the read, so a missing or unreadable file still counts as open, and
	// ensureOpenLocked does not retry on every call.
	m_opened = true;
	m_dirty = false;

	eString text;
	bool missing = false;
	if (!readWholeFile(file, text, missing))
	{
		if (missing)
			return 0;
		eWarning("config: cannot read %s: %s", file.c_str(), std::strerror(errno));
		return -1;
	}

	int lineNo = 0, badLines = 0;
	size_t pos = 0;
	while (pos < text.size())
	{
		++lineNo;
		size_t nl = text.find('\n', pos);
		// A last line without its newline was cut off while being written.
		bool complete = nl != eString::npos;
		size_t end = complete ? nl : text.size();
		const char *line = text.data() + pos;
		size_t len = end - pos;
		pos = complete ? nl + 1 : text.size();

		// Blank lines and comment lines are not counted as bad.
		if (len == 0 || line[0] == '#')
			continue;

		bool good = false;
		const char *lineEnd = line + len;
		// The layout is a type letter, a space, the key from offset 2 up to the next space, then
		// the value after that space. "i /a/b 42" gives key "/a/b" and value "42". keyEnd >
		// keyStart refuses an empty key, as in "s  x".
		const char *keyStart = line + 2;
		const char *keyEnd = keyStart < lineEnd ? static_cast<const char *>(std::memchr(keyStart, ' ', lineEnd - keyStart)) : nullptr;
		eString key, value;
		// A line is kept only when it is complete, typed 'i' or 's', has a non-empty key, and both
		// fields unescape; an 'i' value must also parse as an int. A later line with the same key
		// replaces the earlier one.
		if (complete && len > 2 && (line[0] == 'i' || line[0] == 's') && line[1] == ' ' && keyEnd && keyEnd > keyStart &&
		    unescape(keyStart, keyEnd, key) && unescape(keyEnd + 1, lineEnd, value))
		{
			int number;
			if (line[0] == 's')
			{
				m_keys[key] = value;
				good = true;
			}
			else if (parseInt(value, number))
			{
				m_keys[key] = number;
				good = true;
			}
		}
		// Every bad line is counted but only the first five are named: eight bad lines give five
		// numbered warnings, then "skipped 3 more malformed lines".
		if (!good && ++badLines <= maxNamedBadLines)
			eWarning("config: %s:%d: skipping malformed line", file.c_str(), lineNo);
	}
	if (badLines > maxNamedBadLines)
	{
		int more = badLines - maxNamedBadLines;
		eWarning("config: %s: skipped %d more malformed line%s", file.c_str(), more, more == 1 ? "" : "s");
	}
	return 0;
}

int eConfig::close()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	int result = 0;
	if (m_opened && m_dirty)
		result = flushLocked();
	m_keys.clear();
	m_file.clear();
	m_opened = false;
	m_dirty = false;
	return result;
}

eString eConfig::file() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_file;
}

void eConfig::ensureOpenLocked()
{
	if (!m_opened)
		openLocked(defaultFile());
}

int eConfig::getKey(const char *key, int &value)
{
	if (!key)
		return -1;
	std::lock_guard<std::mutex> lock(m_mutex);
	ensureOpenLocked();
	auto it = m_keys.find(key);
	// A key held with the other type counts as absent: asking for an int from a string key returns
	// -1 and leaves value alone.
	if (it == m_keys.end() || !std::holds_alternative<int>(it->second))
		return -1;
	value = std::get<int>(it->second);
	return 0;
}

int eConfig::getKey(const char *key, eString &value)
{
	if (!key)
		return -1;
	std::lock_guard<std::mutex> lock(m_mutex);
	ensureOpenLocked();
	auto it = m_keys.find(key);
	if (it == m_keys.end() || !std::holds_alternative<eString>(it->second))
		return -1;
	value = std::get<eString>(it->second);
	return 0;
}

int eConfig::getKey(const char *key, char *&value)
{
	eString s;
	if (getKey(key, s))
		return -1;
	// The copy includes the terminator and comes from malloc, so the caller releases it with free.
	char *copy = static_cast<char *>(std::malloc(s.size() + 1));
	if (!copy)
		return -1;
	std::memcpy(copy, s.c_str(), s.size() + 1);
	value = copy;
	return 0;
}

int eConfig::setKey(const char *key, const int &value)
{
	// The file names a key by at least one byte: an empty one could not be
	// saved, and is refused as a null one is.
	if (!key || !*key)
		return -1;
	std::lock_guard<std::mutex> lock(m_mutex);
	ensureOpenLocked();
	m_keys[key] = value;
	m_dirty = true;
	return 0;
}

int eConfig::setKey(const char *key, const eString &value)
{
	if (!key || !*key)
		return -1;
	std::lock_guard<std::mutex> lock(m_mutex);
	ensureOpenLocked();
	m_keys[key] = value;
	m_dirty = true;
	return 0;
}

int eConfig::setKey(const char *key, const char *value)
{
	// A null value is refused here; the eString overload then refuses a null or empty key.
	if (!value)
		return -1;
	return setKey(key, eString(value));
}

int eConfig::delKey(const char *key)
{
	if (!key)
		return -1;
	std::lock_guard<std::mutex> lock(m_mutex);
	ensureOpenLocked();
	// Deleting an absent key returns -1 and leaves the dirty flag as it was.
	if (!m_keys.erase(key))
		return -1;
	m_dirty = true;
	return 0;
}

int eConfig::flush()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	// Writes even when nothing changed, loading the default file first if the store was never
	// opened.
	ensureOpenLocked();
	return flushLocked();
}

int eConfig::flushLocked()
{
	// std::map iterates in key order, so the file lists keys sorted by byte after a comment header
	// that loading skips.
	eString text("# configuration store\n");
	for (const auto &[key, value] : m_keys)
	{
		if (const int *number = std::get_if<int>(&value))
		{
			text += "i ";
			appendEscaped(text, key);
			text += eString::format(" %d\n", *number);
		}
		else
		{
			text += "s ";
			appendEscaped(text, key);
			text += ' ';
			appendEscaped(text, std::get<eString>(value));
			text += '\n';
		}
	}

	// On failure m_dirty stays set, so a later close or destructor tries the write again.
	if (int err = writeFileAtomically(m_file, text))
	{
		eWarning("config: cannot write %s: %s", m_file.c_str(), std::strerror(err));
		return -1;
	}
	m_dirty = false;
	return 0;
}
