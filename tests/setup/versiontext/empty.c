/* A DLL needs one object; the version resource is the point. */
int VersionTextFixture;
