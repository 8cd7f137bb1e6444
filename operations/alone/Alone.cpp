// Nothing to run: this program exists to be linked. The build links every object of the engine
// library into it with only the services and the class library beside them (CMakeLists.txt), so
// an engine that calls into a window fails the build here.
int main()
{
    return 0;
}
