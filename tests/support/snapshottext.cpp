/*
 * Parses a widget-tree snapshot line by line into SnapshotWidget records. quoted unescapes a
 * string, attribute pulls out a key="..." value, and hasMark finds a bare word outside quotes. A
 * line whose first non-blank character is '>' or '-' becomes an "entry"; any other line needs a
 * class word followed by a space and a quoted name, or it is skipped.
 */
#include "support/snapshottext.h"

#include <cstdio>
#include <sstream>

namespace
{
// The quoted string that starts at line[at] (a '"'), unescaped as the snapshot
// escapes it; at ends behind its closing quote.
std::string quoted(const std::string &line, size_t &at)
{
	// Reads up to the closing quote; a backslash takes the next character as it is, except n and
	// t. For example "a\"b\n" yields a, a quote, b and a newline.
	std::string out;
	for (++at; at < line.size() && line[at] != '"'; ++at)
	{
		char c = line[at];
		if (c == '\\' && at + 1 < line.size())
		{
			char e = line[++at];
			out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
		}
		else
			out += c;
	}
	// Steps over the closing quote, so the caller continues with the character behind it.
	++at;
	return out;
}

std::string attribute(const std::string &line, const char *key, size_t from)
{
	// The leading space keeps a key such as "text" from matching the end of a longer key. The
	// search starts at from, so a quoted name that holds the same characters is not taken. An
	// absent key yields an empty string.
	size_t at = line.find(std::string(" ") + key + "=\"", from);
	if (at == std::string::npos)
		return std::string();
	at = line.find('"', at);
	return quoted(line, at);
}
// Whether the words of the line from at, quoted strings skipped, include mark.
bool hasMark(const std::string &line, size_t at, const std::string &mark)
{
	std::string word;
	// Runs to at == size so the last word on the line is still compared; quoted strings are
	// skipped whole, so a name or text containing the mark never counts.
	while (at <= line.size())
	{
		if (at < line.size() && line[at] == '"')
		{
			quoted(line, at);
			continue;
		}
		if (at == line.size() || line[at] == ' ')
		{
			if (word == mark)
				return true;
			word.clear();
		}
		else
			word += line[at];
		++at;
	}
	return false;
}
} // namespace

std::vector<SnapshotWidget> snapshotWidgets(const std::string &snapshot)
{
	std::vector<SnapshotWidget> widgets;
	std::istringstream in(snapshot);
	std::string line;
	while (std::getline(in, line))
	{
		// Blank lines are skipped. Two spaces of indent make one level, so four spaces give depth
		// 2.
		size_t indent = line.find_first_not_of(' ');
		if (indent == std::string::npos)
			continue;
		if (line[indent] == '>' || line[indent] == '-')
		{
			// A list's entry: `> [3] "text"`, marks after it.
			size_t at = line.find('"', indent);
			if (at == std::string::npos)
				continue;
			SnapshotWidget e;
			e.line = line;
			e.depth = int(indent / 2);
			e.className = "entry";
			e.text = quoted(line, at);
			e.clipped = hasMark(line, at, "clipped");
			widgets.push_back(e);
			continue;
		}
		// The class ends at the first space that is followed by a quote; a line with none of those
		// is not a widget line.
		size_t space = line.find(" \"", indent);
		if (space == std::string::npos)
			continue;
		SnapshotWidget w;
		w.line = line;
		w.depth = int(indent / 2);
		w.className = line.substr(indent, space - indent);
		size_t at = space + 1;
		w.name = quoted(line, at);
		// The name's closing quote is behind at here; fields that do not parse keep their default
		// values.
		std::sscanf(line.c_str() + at, " %d,%d %dx%d", &w.rect.x, &w.rect.y, &w.rect.w, &w.rect.h);
		// Attributes are searched only behind the name.
		w.text = attribute(line, "text", at);
		w.pixmap = attribute(line, "pixmap", at);
		w.clipped = hasMark(line, at, "clipped");
		widgets.push_back(w);
	}
	return widgets;
}

// Takes the first match in snapshot order.
std::optional<SnapshotWidget> widgetWithText(const std::vector<SnapshotWidget> &widgets, const std::string &text)
{
	for (const SnapshotWidget &w : widgets)
		if (w.text == text)
			return w;
	return std::nullopt;
}
