/*
 * Makes test clips with ffmpeg and judges PNG screenshots of a 720x576 screen. A clip shows a
 * chosen picture source that turns fully white between two given seconds, with a sine tone beside
 * it. whiteShareIn counts near-white pixels in a band of the screen, and nearestColour lets
 * sampled pixels vote for the closest colour in a palette.
 */
#include "support/markedclip.h"

#include <map>
#include <memory>

#include "host/gpixmap.h"
#include "support/process.h"

namespace fs = std::filesystem;

bool makeMarkedClip(const fs::path &file, const MarkedClip &clip, std::string &error)
{
	const std::string seconds = std::to_string(clip.seconds);
	// The source's own options come after '=', further ones after ':'.
	const char *more = clip.picture.find('=') == std::string::npos ? "=" : ":";
	// The commas inside between() are escaped, since a bare comma would end the filter. For a
	// source "src", the text becomes "src=size=...", and for "src=c=black" it becomes
	// "src=c=black:size=...".
	const std::string picture = clip.picture + more + "size=" + std::to_string(clip.width) + "x" +
								std::to_string(clip.height) + ":rate=25:duration=" + seconds +
								",drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable=between(t\\," +
								std::to_string(clip.whiteFrom) + "\\," + std::to_string(clip.whiteTo) + ")";
	fs::create_directories(file.parent_path());
	ProcessResult made = runProcess({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
										"-i", picture, "-f", "lavfi", "-i",
										"sine=frequency=550:sample_rate=44100:duration=" + seconds, "-c:v", "mpeg4",
										"-q:v", "8", "-g", "25", "-c:a", "libmp3lame", "-b:a", "64k", "-f", "avi",
										file.string()},
		600);
	// Both a zero exit and an existing file are required; otherwise error carries ffmpeg's output.
	if (made.exitStatus == 0 && fs::exists(file))
		return true;
	error = "ffmpeg could not make " + file.string() + ": " + made.output;
	return false;
}

double whiteShare(const fs::path &png)
{
	return whiteShareIn(png, 420, 560);
}

double whiteShareIn(const fs::path &png, int top, int bottom)
{
	std::unique_ptr<gPixmap> screen(loadPNG(png.c_str()));
	// Gives -1 for an unreadable or too small picture or a band outside 0 to 576, which is never a
	// valid share.
	if (!screen || screen->width() < 720 || screen->height() < 576 || top < 0 || bottom > 576 || top >= bottom)
		return -1;
	long white = 0, all = 0;
	// Every second pixel is sampled, for x from 60 to 659. The default band 420 to 560 gives 70
	// rows of 300, or 21000 samples.
	for (int y = top; y < bottom; y += 2)
		for (int x = 60; x < 660; x += 2)
		{
			uint32_t argb = screen->at(x, y);
			++all;
			// Near white means all three channels above 200; alpha is ignored.
			if (((argb >> 16) & 0xff) > 200 && ((argb >> 8) & 0xff) > 200 && (argb & 0xff) > 200)
				++white;
		}
	return double(white) / double(all);
}

bool showsWhite(const fs::path &png)
{
	return whiteShare(png) > 0.9;
}

std::string nearestColour(const fs::path &png, const std::vector<NamedColour> &palette)
{
	std::unique_ptr<gPixmap> screen(loadPNG(png.c_str()));
	if (!screen || screen->width() < 720 || screen->height() < 576 || palette.empty())
		return std::string();
	auto part = [](uint32_t rgb, int shift) { return int((rgb >> shift) & 0xff); };
	std::map<std::string, long> votes;
	// Every fourth pixel in the same band gives 35 rows of 150, or 5250 votes.
	for (int y = 420; y < 560; y += 4)
		for (int x = 60; x < 660; x += 4)
		{
			uint32_t argb = screen->at(x, y);
			const NamedColour *best = nullptr;
			long bestDistance = 0;
			for (const NamedColour &colour : palette)
			{
				long distance = 0;
				for (int shift : {16, 8, 0})
				{
					long d = part(argb, shift) - part(colour.rgb, shift);
					distance += d * d;
				}
				// Strict less-than gives a tie in squared RGB distance to the earlier palette
				// entry.
				if (!best || distance < bestDistance)
				{
					best = &colour;
					bestDistance = distance;
				}
			}
			++votes[best->name];
		}
	auto most = votes.begin();
	for (auto it = votes.begin(); it != votes.end(); ++it)
		if (it->second > most->second)
			most = it;
	return most->first;
}
