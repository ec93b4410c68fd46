// The real backends land with the platform work.
