# The source's tracks: the language table, subtitle text in its encodings and formats, the
# files beside a source, the probe's JSON, the commands and the spumux and dvdauthor lines.
tamsel_test(tracks/LanguageCodesTest unit)
tamsel_test(tracks/SubtitleDecodingTest unit)
tamsel_test(tracks/SubtitleTextTest unit)
tamsel_test(tracks/SubtitleFilesBesideTest unit)
tamsel_test(tracks/StreamProbeTest unit)
tamsel_test(tracks/SubtitleCommandsTest unit)
