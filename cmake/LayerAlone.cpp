// An empty program: linking it with the whole of one layer proves the layer needs nothing above it.
int main()
{
    return 0;
}
