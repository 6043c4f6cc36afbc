#include "browser/unreadattributes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// A start tag or a markup start held longer than this is not a browse answer's:
// it passes as it is, and so does the rest of the text.
constexpr size_t largestHeld = 1024 * 1024;
// A tag with more attributes than this is written as it stands.
constexpr size_t mostAttributes = 64;

bool isSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiNameStart(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isAsciiNameChar(char c)
{
	return isAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// What may begin a start tag's name, as far as the text's state goes: the name
// itself is expat's to judge.
bool mayStartName(char c)
{
	return isAsciiNameStart(c) || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool isPrintableAscii(char c)
{
	return c >= 0x20 && c <= 0x7e;
}

// An ASCII name at tag[pos]; its end, or pos when there is none.
size_t asciiNameEnd(const char *tag, size_t pos, size_t size)
{
	if (pos >= size || !isAsciiNameStart(tag[pos]))
		return pos;
	++pos;
	while (pos < size && isAsciiNameChar(tag[pos]))
		++pos;
	return pos;
}

size_t skipSpace(const char *tag, size_t pos, size_t size)
{
	while (pos < size && isSpace(tag[pos]))
		++pos;
	return pos;
}

bool startsWith(const eString &text, const char *prefix, size_t length)
{
	return text.size() <= length ? std::memcmp(text.data(), prefix, text.size()) == 0
								 : std::memcmp(text.data(), prefix, length) == 0;
}
} // namespace

UnreadAttributeFilter::UnreadAttributeFilter(std::vector<std::string_view> kept) : m_kept(std::move(kept)) {}

std::string_view UnreadAttributeFilter::filter(const char *data, size_t size, bool last)
{
	m_out.clear();
	const char *p = data;
	const char *end = data + size;
	while (p < end)
	{
		switch (m_state)
		{
		case State::content:
		{
			const char *open = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
			if (m_depth == 0 && !std::all_of(p, open ? open : end, isSpace))
			{
				// Outside the root element expat reads quotes as literals that
				// may run over any markup: from text there on (an error of its
				// own), nothing changes.
				m_state = State::unchanged;
				break;
			}
			if (!open)
			{
				m_out.append(p, size_t(end - p));
				p = end;
				break;
			}
			m_out.append(p, size_t(open - p));
			if (open + 1 < end && mayStartName(open[1]))
			{
				m_state = State::startTag;
				m_quote = 0;
				p = gatherStartTag(open, open + 1, end);
			}
			else
			{
				m_held.assign(1, '<');
				m_state = State::markup;
				p = open + 1;
			}
			break;
		}
		case State::markup:
			m_held += *p++;
			classifyMarkup();
			break;
		case State::startTag:
			p = gatherStartTag(nullptr, p, end);
			break;
		case State::endTag:
		case State::comment:
		case State::cdata:
		case State::instruction:
			p = passThrough(p, end);
			break;
		case State::unchanged:
			m_out.append(p, size_t(end - p));
			p = end;
			break;
		}
	}
	if (m_held.size() > largestHeld || (last && !m_held.empty()))
	{
		m_out += m_held;
		m_held.clear();
		m_state = State::unchanged;
	}
	return m_out;
}

void UnreadAttributeFilter::classifyMarkup()
{
	static const char commentStart[] = "<!--";
	static const char cdataStart[] = "<![CDATA[";
	const eString &held = m_held;
	if (held.size() < 2)
		return;
	State next = State::unchanged;
	switch (held[1])
	{
	case '/':
		// An end tag outside the root element is expat's error.
		if (m_depth == 0)
			break;
		--m_depth;
		next = State::endTag;
		break;
	case '?':
		next = State::instruction;
		break;
	case '!':
		if (startsWith(held, commentStart, sizeof commentStart - 1))
		{
			if (held.size() < sizeof commentStart - 1)
				return;
			next = State::comment;
		}
		else if (startsWith(held, cdataStart, sizeof cdataStart - 1))
		{
			if (held.size() < sizeof cdataStart - 1)
				return;
			if (m_depth > 0)
				next = State::cdata;
		}
		break;
	default:
		if (mayStartName(held[1]))
		{
			// The held "<" and first byte of the name begin the tag.
			m_state = State::startTag;
			m_quote = 0;
			return;
		}
	}
	m_out += m_held;
	m_held.clear();
	m_state = next;
	m_matched = 0;
}

const char *UnreadAttributeFilter::gatherStartTag(const char *begin, const char *from, const char *end)
{
	// The tag ends at the first ">" outside a quoted value.
	const char *q = from;
	const char *close = nullptr;
	while (q < end)
	{
		if (m_quote)
		{
			const char *quote = static_cast<const char *>(std::memchr(q, m_quote, size_t(end - q)));
			if (!quote)
			{
				q = end;
				break;
			}
			m_quote = 0;
			q = quote + 1;
			continue;
		}
		if (*q == '>')
		{
			close = q;
			break;
		}
		if (*q == '\'' || *q == '"')
			m_quote = *q;
		++q;
	}
	if (!close)
	{
		if (begin)
			m_held.assign(begin, size_t(end - begin));
		else
			m_held.append(from, size_t(end - from));
		return end;
	}
	m_state = State::content;
	if (begin)
		writeStartTag(begin, size_t(close + 1 - begin));
	else
	{
		m_held.append(from, size_t(close + 1 - from));
		writeStartTag(m_held.data(), m_held.size());
		m_held.clear();
	}
	return close + 1;
}

const char *UnreadAttributeFilter::passThrough(const char *from, const char *end)
{
	const char *q = from;
	if (m_state == State::endTag)
	{
		const char *close = static_cast<const char *>(std::memchr(q, '>', size_t(end - q)));
		q = close ? close + 1 : end;
		if (close)
			m_state = State::content;
	}
	else
	{
		// "-->", "]]>" and "?>": the marker byte repeated, then ">".
		char marker = m_state == State::comment ? '-' : m_state == State::cdata ? ']' : '?';
		int needed = m_state == State::instruction ? 1 : 2;
		while (q < end)
		{
			char c = *q++;
			if (c == marker)
				m_matched = std::min(m_matched + 1, needed);
			else if (c == '>' && m_matched == needed)
			{
				m_state = State::content;
				break;
			}
			else
				m_matched = 0;
		}
	}
	m_out.append(from, size_t(q - from));
	return q;
}

bool UnreadAttributeFilter::kept(const char *name, size_t length) const
{
	for (std::string_view k : m_kept)
		if (k.size() == length && std::memcmp(k.data(), name, length) == 0)
			return true;
	return false;
}

void UnreadAttributeFilter::writeStartTag(const char *tag, size_t size)
{
	// An empty-element tag opens nothing.
	if (!(size >= 2 && tag[size - 2] == '/'))
		++m_depth;

	// One attribute as the tag writes it: name, equals sign, quoted value.
	struct Attribute
	{
		size_t name;       // where it begins: the first byte of its name
		size_t nameLength;
		size_t end;        // just after its closing quote
		bool leftOut;
	};
	Attribute attributes[mostAttributes];
	size_t count = 0;
	auto asItStands = [&] { m_out.append(tag, size); };

	// tag runs from "<" to ">".
	size_t pos = asciiNameEnd(tag, 1, size);
	if (pos == 1)
		return asItStands();
	bool anyLeftOut = false;
	for (;;)
	{
		size_t space = pos;
		pos = skipSpace(tag, pos, size);
		if (pos + 1 == size && tag[pos] == '>')
			break;
		if (pos + 2 == size && tag[pos] == '/' && tag[pos + 1] == '>')
			break;
		if (pos == space || count == mostAttributes)
			return asItStands();
		Attribute attribute{};
		attribute.name = pos;
		pos = asciiNameEnd(tag, pos, size);
		if (pos == attribute.name)
			return asItStands();
		attribute.nameLength = pos - attribute.name;
		pos = skipSpace(tag, pos, size);
		if (pos >= size || tag[pos] != '=')
			return asItStands();
		pos = skipSpace(tag, pos + 1, size);
		if (pos >= size || (tag[pos] != '\'' && tag[pos] != '"'))
			return asItStands();
		const char *close = static_cast<const char *>(std::memchr(tag + pos + 1, tag[pos], size - pos - 1));
		if (!close)
			return asItStands();
		size_t value = pos + 1;
		attribute.end = size_t(close - tag) + 1;
		pos = attribute.end;
		if (!kept(tag + attribute.name, attribute.nameLength))
		{
			// The bytes on either side come together: a CR before and an LF
			// after would become one line end where there were two.
			bool joinsLineEnds = tag[attribute.name - 1] == '\r' && tag[attribute.end] == '\n';
			attribute.leftOut = !joinsLineEnds && std::all_of(tag + attribute.name, tag + value, isPrintableAscii) &&
				std::all_of(tag + value, close, [](char c) { return isPrintableAscii(c) && c != '<' && c != '&'; });
			anyLeftOut = anyLeftOut || attribute.leftOut;
		}
		for (size_t i = 0; i < count; ++i)
			if (attributes[i].nameLength == attribute.nameLength &&
				std::memcmp(tag + attributes[i].name, tag + attribute.name, attribute.nameLength) == 0)
				return asItStands(); // expat's error, to be met where it was
		attributes[count++] = attribute;
	}
	if (!anyLeftOut)
		return asItStands();
	size_t from = 0;
	for (size_t i = 0; i < count; ++i)
	{
		if (!attributes[i].leftOut)
			continue;
		m_out.append(tag + from, attributes[i].name - from);
		from = attributes[i].end;
	}
	m_out.append(tag + from, size - from);
}
