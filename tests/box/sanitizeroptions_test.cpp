// The sanitizer options a box run hands the box: the environment's own (a test
// script's halt_on_error) survive beside the run's suppression files, and the
// suppression files stay the run's.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/boxrun.h"

namespace
{
struct OptionsCase
{
	const char *what;
	const char *inherited; // null: the variable is not set
	const char *ours;
	const char *merged;
};

void PrintTo(const OptionsCase &c, std::ostream *os)
{
	*os << c.what;
}

class SanitizerOptionsTest : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(SanitizerOptionsTest, KeepTheEnvironmentsAndPinTheSuppressions)
{
	const OptionsCase &c = GetParam();
	EXPECT_EQ(c.merged, sanitizerOptionsForBox(c.inherited, c.ours));
}

INSTANTIATE_TEST_SUITE_P(Merge, SanitizerOptionsTest,
	::testing::Values(OptionsCase{"unset", nullptr, "suppressions=/w/tsan.supp", "suppressions=/w/tsan.supp"},
		OptionsCase{"empty", "", "suppressions=/w/tsan.supp", "suppressions=/w/tsan.supp"},
		OptionsCase{"testScripts", "halt_on_error=1:second_deadlock_stack=1", "suppressions=/w/tsan.supp",
			"suppressions=/w/tsan.supp:halt_on_error=1:second_deadlock_stack=1"},
		OptionsCase{"anotherSuppressionFile", "suppressions=/elsewhere.supp:halt_on_error=1",
			"suppressions=/w/lsan.supp", "suppressions=/w/lsan.supp:halt_on_error=1"},
		// The runtime also splits on commas and white space.
		OptionsCase{"otherSeparators", "verbosity=1 exitcode=66,report_signal_unsafe=0",
			"suppressions=/w/tsan.supp",
			"suppressions=/w/tsan.supp:verbosity=1:exitcode=66:report_signal_unsafe=0"},
		OptionsCase{"quotedValue", "log_path='/tmp/a b:c':halt_on_error=1", "suppressions=/w/tsan.supp",
			"suppressions=/w/tsan.supp:log_path='/tmp/a b:c':halt_on_error=1"},
		// An option of ours that the environment names too is the environment's.
		OptionsCase{"oursOverridden", "exitcode=66", "suppressions=/w/tsan.supp:exitcode=23",
			"suppressions=/w/tsan.supp:exitcode=66"},
		OptionsCase{"separatorsOnly", "::", "suppressions=/w/tsan.supp", "suppressions=/w/tsan.supp"}),
	[](const auto &info) { return std::string(info.param.what); });
} // namespace
