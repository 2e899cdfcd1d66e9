# The MediaInfo library, loaded and asked about real clips.
tamsel_tests(test_mediainfo_tools tools
  MediaInfoDllTest.cpp)
