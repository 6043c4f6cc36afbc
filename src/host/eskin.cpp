/*
 * Reads skin files into an eSkin and applies their layouts to widgets. load reads the whole file
 * and parses it as XML, then a Reader walks the children of <skin> into an Entries set. Only after
 * all of that succeeds are the entries merged into the skin's maps, a later name replacing an
 * earlier one. Widgets reach colour and font names through lookups that setActive installs once;
 * each lookup asks whichever skin is active at that moment. build finds a layout, and apply walks
 * its element tree, moving, sizing and setting properties on the widget and on descendants found
 * by name.
 */
#include "host/eskin.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "host/ewidget.h"
#include "host/gpixmap.h"
#include "host/log.h"
#include "host/paths.h"
#include "host/regularfile.h"
#include "host/xmltree.h"

namespace
{
// Returned by getActive. load fills it when it is empty, and a skin's destructor clears it when it
// points at that skin, so the installed lookups never reach a destroyed skin.
eSkin *activeSkin = nullptr;

// Nesting deeper than any real layout needs; a file that goes deeper is damaged,
// and the limit keeps the recursion below bounded.
const int maxElementDepth = 32;

// True only for a whole decimal int. The text must be nonempty, strtol must consume it to the end,
// and the value must fit an int. strtol skips leading blanks but not trailing ones, so "20" and "
// 20" give 20, while "20 " and "20px" fail.
bool parseInt(const char *text, int &out)
{
	if (!text || !*text)
		return false;
	// Cleared so that ERANGE afterwards can only come from this strtol.
	errno = 0;
	char *end = nullptr;
	long v = std::strtol(text, &end, 10);
	if (*end || errno == ERANGE || v < INT_MIN || v > INT_MAX)
		return false;
	out = int(v);
	return true;
}

// "a,b" with optional blanks around the numbers.
bool parsePair(const char *text, int &a, int &b)
{
	if (!text)
		return false;
	const char *comma = std::strchr(text, ',');
	if (!comma)
		return false;
	// The text is split at the first comma, so "1,2,3" leaves "2,3" for the second number, which
	// then fails parseInt.
	eString first(text, size_t(comma - text)), second(comma + 1);
	// Trimming both sides lets " 80 , 40 " read as 80 and 40. A part made only of blanks becomes
	// empty and fails parseInt.
	auto trim = [](eString &s) {
		size_t start = s.find_first_not_of(" \t"), stop = s.find_last_not_of(" \t");
		s = start == eString::npos ? eString() : eString(s.substr(start, stop - start + 1));
	};
	trim(first);
	trim(second);
	return parseInt(first.c_str(), a) && parseInt(second.c_str(), b);
}

// Appends the whole file to out in reads of up to 16384 bytes. Returns false when the file cannot
// be opened, or when the loop ended on a read error rather than at the end of the file.
bool readFile(const eString &path, eString &out)
{
	ReadFile f(std::fopen(path.c_str(), "rb"));
	if (!f)
		return false;
	char buf[16384];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), f.get())) > 0)
		out.append(buf, n);
	return !std::ferror(f.get());
}

// True only for an existing regular file, so a directory of that name does not count.
bool isFile(const eString &path)
{
	struct stat st;
	return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What one file adds, collected in full before any of it reaches the skin.
struct Entries
{
	std::map<eString, int> values;
	std::map<eString, gColor> colors;
	std::map<eString, gFont> fonts;
	std::map<eString, eString> images;
	std::map<eString, eSkin::Element> layouts;
};

// Turns the children of one <skin> node into Entries. m_file names the file in warnings; m_folder
// is empty or ends in a slash and is put in front of relative image paths.
class Reader
{
public:
	Reader(const eString &file, const eString &folder) : m_file(file), m_folder(folder) {}

	void read(const XMLTreeNode *root, Entries &out)
	{
		// Every child needs a nonempty name. Because entries are stored in the maps by name, a
		// later entry of the same kind and name replaces an earlier one within the file.
		for (const XMLTreeNode *n = root->GetChild(); n; n = n->GetNext())
		{
			eString kind = n->GetName();
			const char *name = n->GetAttributeValue("name");
			if (!name || !*name)
			{
				eWarning("skin %s: <%s> without a name skipped", m_file.c_str(), kind.c_str());
				continue;
			}
			if (kind == "value")
			{
				int v;
				if (parseInt(n->GetAttributeValue("value"), v))
					out.values[name] = v;
				else
					bad(kind, name, "value");
			}
			else if (kind == "color")
			{
				gColor c;
				const char *value = n->GetAttributeValue("value");
				if (value && eWidget::parseColor(value, c))
					out.colors[name] = c;
				else
					bad(kind, name, "value");
			}
			else if (kind == "font")
			{
				gFont f;
				int size;
				if (const char *family = n->GetAttributeValue("family"); family && *family)
					f.family = family;
				// A font without a valid size is dropped whole, even when it has a family. A font
				// with a size but no family keeps gFont's default family.
				if (parseInt(n->GetAttributeValue("size"), size) && size > 0 && size <= gFont::maxPointSize)
				{
					f.pointSize = size;
					out.fonts[name] = f;
				}
				else
					bad(kind, name, "size");
			}
			else if (kind == "image")
			{
				// A path that starts with a slash is kept as it is. Any other path is joined to
				// the skin file's folder, so "pictures/volume.png" in "skins/a.xml" becomes
				// "skins/pictures/volume.png".
				const char *file = n->GetAttributeValue("file");
				if (!file || !*file)
					bad(kind, name, "file");
				else if (file[0] == '/')
					out.images[name] = file;
				else
					out.images[name] = m_folder + file;
			}
			else if (kind == "layout")
			{
				eSkin::Element layout;
				// A layout whose own position or size is malformed is dropped whole. A damaged
				// nested element loses only itself and what lies below it.
				if (readElement(n, layout, 0))
					out.layouts[name] = std::move(layout);
			}
			else
				eWarning("skin %s: unknown entry <%s name=\"%s\"> skipped", m_file.c_str(), kind.c_str(), name);
		}
	}

private:
	void bad(const eString &kind, const char *name, const char *attribute)
	{
		eWarning("skin %s: <%s name=\"%s\"> has no valid %s; skipped", m_file.c_str(), kind.c_str(), name, attribute);
	}

	// Fills out from node and its nested <element>s, with depth 0 being the layout itself. Returns
	// false when position or size is malformed, and the caller then drops this element and
	// everything under it. Every other attribute is kept verbatim as a property, in document
	// order, for setProperty.
	bool readElement(const XMLTreeNode *node, eSkin::Element &out, int depth)
	{
		out.name = node->GetAttributeValue("name");
		for (const XMLAttribute &a : node->GetAttributes())
		{
			if (a.name == "name")
				continue;
			if (a.name == "position" || a.name == "size")
			{
				int x, y;
				// A size must not be negative, but a position may be: "-10,5" places a child
				// partly left of its parent's client area.
				if (!parsePair(a.value.c_str(), x, y) || (a.name == "size" && (x < 0 || y < 0)))
				{
					eWarning("skin %s: element \"%s\": %s \"%s\" is not a pair of numbers; skipped", m_file.c_str(),
						out.name.c_str(), a.name.c_str(), a.value.c_str());
					return false;
				}
				// Offsets add up along the nesting, and sizes to positions.
				if (!isScreenCoordinate(x) || !isScreenCoordinate(y))
				{
					eWarning("skin %s: element \"%s\": %s \"%s\" lies beyond the screen's range of +-%d; skipped",
						m_file.c_str(), out.name.c_str(), a.name.c_str(), a.value.c_str(), screenCoordinateLimit);
					return false;
				}
				if (a.name == "position")
				{
					out.position = ePoint(x, y);
					out.hasPosition = true;
				}
				else
				{
					out.size = eSize(x, y);
					out.hasSize = true;
				}
			}
			else
				out.properties.emplace_back(a.name, a.value);
		}
		for (const XMLTreeNode *c = node->GetChild(); c; c = c->GetNext())
		{
			const char *name = c->GetAttributeValue("name");
			if (eString(c->GetName()) != "element" || !name || !*name)
			{
				eWarning("skin %s: in \"%s\": <%s> is not a named <element>; skipped", m_file.c_str(), out.name.c_str(), c->GetName());
				continue;
			}
			// The layout is at depth 0, so elements down to depth 31 are read. A child that would
			// sit at depth 32 is skipped together with its subtree.
			if (depth + 1 >= maxElementDepth)
			{
				eWarning("skin %s: \"%s\" is nested too deeply; skipped", m_file.c_str(), name);
				continue;
			}
			eSkin::Element child;
			if (readElement(c, child, depth + 1))
				out.children.push_back(std::move(child));
		}
		return true;
	}

	eString m_file, m_folder;
};
} // namespace

const gColor eSkin::defaultColor(255, 255, 255, 255);

eSkin::eSkin() = default;

eSkin::~eSkin()
{
	// With the pointer cleared, the installed lookups answer false instead of using a destroyed
	// skin.
	if (activeSkin == this)
		activeSkin = nullptr;
}

eSkin *eSkin::getActive()
{
	return activeSkin;
}

void eSkin::setActive(eSkin *skin)
{
	// The lookups are installed on the first call only. Each one calls getActive on every use, so
	// switching skins later needs no reinstall.
	static bool lookupsInstalled = false;
	if (!lookupsInstalled)
	{
		// Widgets name colours and fonts in their properties; the names mean what
		// the skin active at that moment defines.
		eWidget::setColorLookup([](const eString &name, gColor &out) {
			eSkin *s = getActive();
			if (!s || !s->hasColor(name))
				return false;
			out = s->queryColor(name);
			return true;
		});
		eWidget::setFontLookup([](const eString &name, gFont &out) {
			eSkin *s = getActive();
			if (!s || !s->hasFont(name))
				return false;
			out = s->queryFont(name);
			return true;
		});
		lookupsInstalled = true;
	}
	activeSkin = skin;
}

int eSkin::load(const char *file)
{
	if (!file || !*file)
	{
		eWarning("skin: no file named");
		return -1;
	}
	eString asked(file), path(file);
	// A receiver path is read from under the host root when a regular file exists there. Otherwise
	// the name is opened as given.
	if (asked[0] == '/' && isFile(hostPath(asked)))
		path = hostPath(asked);

	eString text;
	if (!readFile(path, text))
	{
		eWarning("skin %s: cannot read it: %s", file, std::strerror(errno));
		return -1;
	}
	XMLTreeParser parser;
	// The whole text is parsed before anything is added, so each failure below leaves the skin
	// unchanged.
	if (!parser.Parse(text.data(), int(text.size()), 1))
	{
		eWarning("skin %s: not a skin file: %s at line %d", file, parser.ErrorString(), parser.GetCurrentLineNumber());
		return -2;
	}
	const XMLTreeNode *root = parser.RootNode();
	if (!root || eString(root->GetName()) != "skin")
	{
		eWarning("skin %s: not a skin file: the root element is <%s>, not <skin>", file, root ? root->GetName() : "");
		return -3;
	}

	size_t slash = asked.rfind('/');
	Entries entries;
	// The folder comes from the name as asked, not from the host path, so relative images stay
	// receiver paths. "skins/a.xml" gives "skins/", and a bare "a.xml" gives an empty folder.
	Reader(asked, slash == eString::npos ? eString() : eString(asked.substr(0, slash + 1))).read(root, entries);

	for (auto &[name, v] : entries.values)
		m_values[name] = v;
	for (auto &[name, c] : entries.colors)
		m_colors[name] = c;
	for (auto &[name, f] : entries.fonts)
		m_fonts[name] = f;
	for (auto &[name, imageFile] : entries.images)
	{
		// A pixmap that queryImage already handed out moves to m_replacedPixmaps and stays alive.
		// tried is cleared so that the next query loads the new file.
		Image &image = m_images[name];
		if (image.pixmap)
			m_replacedPixmaps.push_back(std::move(image.pixmap));
		image.file = imageFile;
		image.tried = false;
	}
	for (auto &[name, layout] : entries.layouts)
		m_layouts[name] = std::move(layout);

	// The first skin that loads successfully becomes active without an explicit setActive.
	if (!activeSkin)
		makeActive();
	return 0;
}

int eSkin::queryValue(const eString &name, int defaultValue) const
{
	auto it = m_values.find(name);
	return it == m_values.end() ? defaultValue : it->second;
}

gPixmap *eSkin::queryImage(const eString &name)
{
	auto it = m_images.find(name);
	if (it == m_images.end())
		return nullptr;
	Image &image = it->second;
	if (!image.tried)
	{
		// Tried once only: a missing picture is not looked for again on every query.
		image.tried = true;
		// The loaded pixmap is owned by the skin. The pointer returned stays valid for the skin's
		// lifetime, because a redefinition moves the pixmap aside rather than freeing it.
		image.pixmap.reset(loadPNG(image.file.c_str()));
		if (!image.pixmap)
			eWarning("skin: image %s: cannot load %s", name.c_str(), image.file.c_str());
	}
	return image.pixmap.get();
}

gColor eSkin::queryColor(const eString &name) const
{
	auto it = m_colors.find(name);
	return it == m_colors.end() ? defaultColor : it->second;
}

gFont eSkin::queryFont(const eString &name) const
{
	auto it = m_fonts.find(name);
	return it == m_fonts.end() ? gFont() : it->second;
}

int eSkin::build(eWidget *widget, const eString &name)
{
	auto it = m_layouts.find(name);
	// A null widget and an unknown layout name both give -1, without a warning.
	if (!widget || it == m_layouts.end())
		return -1;
	apply(widget, it->second, name);
	return 0;
}

// Applies position, then size, then properties in file order, and then recurses into the children.
// The layout name is passed down only for warnings.
void eSkin::apply(eWidget *widget, const Element &element, const eString &layout)
{
	if (element.hasPosition)
		widget->move(element.position);
	if (element.hasSize)
		widget->resize(element.size);
	// setProperty returns nonzero for a property it does not handle, or for a position or size it
	// cannot parse. That is reported but does not stop the layout.
	for (const auto &[prop, value] : element.properties)
		if (widget->setProperty(prop, value))
			eWarning("skin: layout %s: \"%s\" does not know the property %s", layout.c_str(), element.name.c_str(), prop.c_str());
	for (const Element &child : element.children)
	{
		// search checks the widget itself first and then its descendants depth first, so the first
		// match in child order wins. A nested element is sought only below the widget its
		// enclosing element matched.
		eWidget *target = widget->search(child.name);
		if (!target)
		{
			eWarning("skin: layout %s: the widget has no element %s; skipped", layout.c_str(), child.name.c_str());
			continue;
		}
		apply(target, child, layout);
	}
}
