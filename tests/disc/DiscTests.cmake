# The disc's tests: the project, its file, the plan, the run.
tamsel_test(disc/DiscProjectTest unit)
tamsel_test(disc/DiscProjectFileTest unit)
tamsel_test(disc/DiscPlanTest unit)
tamsel_test(disc/DiscRunTest tools)
tamsel_test(disc/DiscFillTest tools)
tamsel_test(disc/DiscResumeTest tools)
