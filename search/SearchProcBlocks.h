/* The blocks the editor passes to the search library's entry points and the
 * question-id list nodes, shared by both programs. Texts are zero-terminated
 * in code page 932. The library allocates the result path and the result
 * nodes with malloc; the caller frees them with free. */
#ifndef VAKO_SEARCH_PROC_BLOCKS_H
#define VAKO_SEARCH_PROC_BLOCKS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Version 1.0 node: id = question key x 100000 + sub-question sequence. */
typedef struct MONDAI_ID_NODE {
    double id;
    int flag;
    struct MONDAI_ID_NODE* next;
} MONDAI_ID_NODE;

/* Version 1.1 and 2.0 node. */
typedef struct MONDAI_ID_NODE2 {
    int code[6];
    int key;
    int sequence;
    int flag;
    struct MONDAI_ID_NODE2* next;
} MONDAI_ID_NODE2;

/* Input of SearchProcA (1.0). */
typedef struct SEARCH_PROC_INPUT {
    const char* text1;
    const char* text2;
    MONDAI_ID_NODE* list;
} SEARCH_PROC_INPUT;

/* Input of SearchProcA2 (1.1). */
typedef struct SEARCH_PROC_INPUT2 {
    const char* text1;
    const char* text2;
    MONDAI_ID_NODE2* list;
} SEARCH_PROC_INPUT2;

/* Input of SearchProcA20 (2.0). */
typedef struct SEARCH_PROC_INPUT20 {
    const char* text1;
    const char* text2;
    const char* text3;
    MONDAI_ID_NODE2* list;
} SEARCH_PROC_INPUT20;

/* Output of every version; both fields null on entry. The list holds
 * MONDAI_ID_NODE nodes for 1.0, MONDAI_ID_NODE2 nodes for 1.1 and 2.0. */
typedef struct SEARCH_PROC_OUTPUT {
    char* resultPath;
    void* resultList;
} SEARCH_PROC_OUTPUT;

#ifdef __cplusplus
}
#endif

#endif
