#include "vlc/inputplace.h"

#include <nlohmann/json.hpp>

namespace
{
// A small non-negative integer member of object, or -1: VLC counts titles and
// chapters from 0, and a disc has a few hundred at most.
int smallCount(const nlohmann::json &object, const char *name)
{
	auto it = object.find(name);
	if (it == object.end())
		return -1;
	if (it->is_number_unsigned() || it->is_number_integer())
	{
		long long value = it->get<long long>();
		return value >= 0 && value <= 65535 ? int(value) : -1;
	}
	// Lua writes whole numbers as floats now and then ("2.0").
	if (it->is_number_float())
	{
		double value = it->get<double>();
		return value >= 0 && value <= 65535 && value == double(int(value)) ? int(value) : -1;
	}
	return -1;
}
} // namespace

bool readInputPlace(std::string_view json, VlcInputPlace &place)
{
	// The non-throwing parse: a broken answer is a discarded value, never an
	// exception, and every access below checks the type first.
	nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
	if (root.is_discarded() || !root.is_object())
		return false;
	auto information = root.find("information");
	if (information == root.end() || !information->is_object())
		return false;
	int title = smallCount(*information, "title");
	int chapter = smallCount(*information, "chapter");
	if (title < 0 || chapter < 0)
		return false;
	place.known = true;
	place.title = title;
	place.chapter = chapter;
	return true;
}

bool fellBackFrom(VlcDialect::Disc disc, int n, const VlcInputPlace &place)
{
	if (!place.known)
		return false;
	if (disc == VlcDialect::Disc::dvd)
		return place.title == 0 && place.chapter < n - 1;
	return place.title < n - 1;
}
