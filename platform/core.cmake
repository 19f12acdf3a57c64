# Libraries, single instance, pictures and regions: the Linux backends.
target_sources(solvane_platform PRIVATE
  ModuleLoaderLinux.cpp
  RadioModuleApi.cpp
  SingleInstanceLinux.h
  SingleInstanceLinux.cpp
  PlainBmp.cpp
  SkinPicture.cpp
  SkinPictureCache.h
  SkinPictureCache.cpp
  FileStamp.h
  Regions.cpp)
if(WIN32)
  target_sources(solvane_platform PRIVATE FileStampWin32.cpp)
else()
  target_sources(solvane_platform PRIVATE FileStampLinux.cpp)
endif()
target_link_libraries(solvane_platform PRIVATE ${CMAKE_DL_LIBS})
