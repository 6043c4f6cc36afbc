// A disc chapter on VLC 3: VLC starts a disc from its beginning, and reports
// no error, when the disc lacks the chapter asked for. After a start the
// engine asks VLC where it plays and compares.

#include "engine/engine.h"

#include <chrono>
#include <thread>

#include "engine/startcancel.h"
#include "host/log.h"
#include "vlc/inputplace.h"
#include "vlc/unquote.h"
#include "vlc/vlcdialect.h"

namespace
{
// VLC names the place once its input is open, which it is when the stream
// flows; a few looks cover an answer that comes before that all the same.
constexpr int placeLooks = 5;
constexpr int placeLookGapMs = 200;
} // namespace

int eQUELTEngine::missingDiscChapter(const eString &mrl)
{
	VlcDialect::Disc disc;
	int n = 0;
	if (!activeVlcDialect().discChapterOf(unquoteUrl(mrl), disc, n))
		return 0;

	VlcInputPlace place;
	for (int look = 0; look < placeLooks && !startcancel::requested(); ++look)
	{
		if (look > 0)
			std::this_thread::sleep_for(std::chrono::milliseconds(placeLookGapMs));
		eString answer;
		if (!getFromVlc("/requests/status.json", answer))
			continue;
		if (readInputPlace(answer, place))
			break;
	}
	if (!place.known)
	{
		// An older VLC without status.json: the chapter plays as asked for.
		eDebug("[quelt]: VLC does not say where it plays chapter %d", n);
		return 0;
	}
	eDebug("[quelt]: chapter %d asked for, VLC plays title %d chapter %d (from 0)", n, place.title, place.chapter);
	return fellBackFrom(disc, n, place) ? n : 0;
}
