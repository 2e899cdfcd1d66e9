# The encode: the encoders' commands and progress, the picture's geometry, the size forecast.
tamsel_tests(test_conversion_unit unit
  EncoderChoiceTest.cpp
  FfmpegProgressTest.cpp
  MencoderBackendTest.cpp
  OutputNameTest.cpp
  ProbeArithmeticTest.cpp
  DiscSizeModelTest.cpp
  SameFileTest.cpp
  ScaleGeometryTest.cpp
  SourceShapeTest.cpp
  SourceProbeTest.cpp
  SizeForecastTest.cpp
  SizeSamplingTest.cpp)

tamsel_tests(test_conversion_tools tools
  FfmpegBackendTest.cpp
  DiscImageSizeTest.cpp
  EncoderResultTest.cpp
  PlayTimeTest.cpp
  SourceProbeClipTest.cpp
  SizeSamplingClipTest.cpp)
